// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/graph_freeze.h"

#include "app/program.h"
#include "display/bar_graph.h"
#include "display/raw_strip_chart.h"
#include "display/video_curve.h"

namespace tarnov {
namespace {

// Switches the freeze and, on release, redraws just the graphs whose missed bit was set by
// HoldsBack, using the data that kept arriving meanwhile.
bool Missed(const GraphFreeze& freeze, LiveGraph graph)
{
    return freeze.missed.test(static_cast<std::size_t>(graph));
}

void DrawMissedGraphs(Program& p)
{
    if (Missed(p.graphFreeze, LiveGraph::BarGraph))
        DrawLiveBarGraph(p);
    if (Missed(p.graphFreeze, LiveGraph::StripChart))
        DrawStripChart(p);
    if (Missed(p.graphFreeze, LiveGraph::VideoCurve))
        PlotVIDEOCurve(p, p.video.adcbuf, p.sensor.xArray8);
    // Cleared once all are caught up, so the next release redraws only graphs that skip a draw
    // after this.
    p.graphFreeze.missed.reset();
}

}  // namespace

int CC_BTNFreeze(Program& p, ControlEvent event)
{
    if (event != ControlEvent::ValueChanged)
        return 0;
    p.graphFreeze.frozen = p.main().BTNFreeze->isChecked();
    if (!p.graphFreeze.frozen)
        DrawMissedGraphs(p);
    return 0;
}

}  // namespace tarnov
