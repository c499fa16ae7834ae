// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/graph_freeze.h"

#include <QAbstractButton>

#include "display/bar_graph.h"
#include "display/display_context.h"
#include "display/raw_strip_chart.h"
#include "display/video_curve.h"

namespace tarnov {
namespace {

// Switches the freeze and catches up afterwards. While frozen, HoldsBack notes each graph that
// skips a draw; on release only those are drawn, from the data as it stands then. CC_BTNFreeze
// updates frozen before drawing, since a draw that asks HoldsBack would otherwise be skipped
// again.
bool Missed(const GraphFreeze& freeze, LiveGraph graph)
{
    return freeze.missed.test(static_cast<std::size_t>(graph));
}

void DrawMissedGraphs(DisplayContext& d)
{
    if (Missed(d.freeze, LiveGraph::BarGraph))
        DrawLiveBarGraph(d);
    if (Missed(d.freeze, LiveGraph::StripChart))
        DrawStripChart(d);
    if (Missed(d.freeze, LiveGraph::VideoCurve))
        PlotVIDEOCurve(d, d.video.adcbuf, d.sensor.xArray8);
    // Cleared only after each bit has been read, so the next freeze starts with none.
    d.freeze.missed.reset();
}

}  // namespace

int CC_BTNFreeze(DisplayContext& d, ControlEvent event)
{
    if (event != ControlEvent::ValueChanged)
        return 0;
    d.freeze.frozen = d.editors.freeze.isChecked();
    if (!d.freeze.frozen)
        DrawMissedGraphs(d);
    return 0;
}

}  // namespace tarnov
