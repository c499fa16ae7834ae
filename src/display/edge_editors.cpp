// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/edge_editors.h"

#include "app/program.h"

namespace tarnov {

// An accepted value reaches eBeg only when the panel is next read; a
// corrected one is stored at once.
int CC_NEDITEdgeLeft(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& field = *p.main().NEDITEdgeLeft;
    std::uint16_t v = field.word();
    // Only a corrected value is written to the parameters here; one within range just goes back to
    // the field and the cursor.
    if (v < p.sensor.pixB) {
        v = p.sensor.pixB;
        p.params.eBeg = v;
    }
    if (v > p.sensor.pixE) {
        // Stops one short of pixE, the right edge's own upper limit, so that the window can keep
        // some width.
        v = static_cast<std::uint16_t>(p.sensor.pixE - 1);
        p.params.eBeg = v;
    }
    field.setWord(v);
    p.main().GRAPHBar->SetGraphCursor(2, v, 1.0);
    return 0;
}

int CC_NEDITEdgeRight(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& field = *p.main().NEDITEdgeRight;
    std::uint16_t v = field.word();
    if (v > p.sensor.pixE) {
        v = p.sensor.pixE;
        p.params.eEnd = v;
    }
    if (v < p.sensor.pixB) {
        // Mirrors the left editor: one above pixB leaves room for a left edge at pixB.
        v = static_cast<std::uint16_t>(p.sensor.pixB + 1);
        p.params.eEnd = v;
    }
    field.setWord(v);
    p.main().GRAPHBar->SetGraphCursor(3, v, 1.0);
    return 0;
}

int CC_NEDITTolerance(Program& p, ControlEvent event)
{
    // Follows each change without waiting for a commit; the parameter set is not touched.
    if (event == ControlEvent::ValueChanged)
        p.main().NUMTolReadout->setValue(p.main().NEDITTolerance->word());
    return 0;
}

}  // namespace tarnov
