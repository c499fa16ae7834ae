// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/edge_editors.h"

#include "display/display_context.h"
#include "platform/graph/cursor_graph.h"
#include "platform/ui/numeric_readout.h"
#include "platform/ui/word_field.h"

namespace tarnov {

// An accepted value reaches eBeg only when the panel is next read; a
// corrected one is stored at once.
int CC_NEDITEdgeLeft(DisplayContext& d, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& field = d.editors.edgeLeft;
    std::uint16_t v = field.word();
    // With pixB 10 and pixE 500, an entry of 5 becomes 10 and one of 600 becomes 499; 10 and 500
    // themselves are kept.
    if (v < d.sensor.pixB) {
        v = d.sensor.pixB;
        d.params.eBeg = v;
    }
    if (v > d.sensor.pixE) {
        v = static_cast<std::uint16_t>(d.sensor.pixE - 1);
        d.params.eBeg = v;
    }
    // Written back for accepted values too, so the field and cursor 2 show the same number.
    field.setWord(v);
    d.bar.SetGraphCursor(2, v, 1.0);
    return 0;
}

int CC_NEDITEdgeRight(DisplayContext& d, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& field = d.editors.edgeRight;
    std::uint16_t v = field.word();
    // The mirror image of the left edge: with pixB 10 and pixE 500, 600 becomes 500 and 5 becomes
    // 11.
    if (v > d.sensor.pixE) {
        v = d.sensor.pixE;
        d.params.eEnd = v;
    }
    if (v < d.sensor.pixB) {
        v = static_cast<std::uint16_t>(d.sensor.pixB + 1);
        d.params.eEnd = v;
    }
    field.setWord(v);
    d.bar.SetGraphCursor(3, v, 1.0);
    return 0;
}

int CC_NEDITTolerance(DisplayContext& d, ControlEvent event)
{
    // Follows each change without waiting for a commit; the parameter set is not touched here.
    if (event == ControlEvent::ValueChanged)
        d.readouts.tol.setValue(d.editors.tolerance.word());
    return 0;
}

}  // namespace tarnov
