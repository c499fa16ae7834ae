// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/bar_graph.h"

#include "app/program.h"
#include "display/bar_graph_layout.h"
#include "display/colours.h"
#include "display/graph_freeze.h"

namespace tarnov {
namespace {

// Draws measurements and parameter sets onto a cursor graph and fills the panel's readouts. For a
// live measurement, a layout is first computed from the stored values; the readouts take the
// values and the tolerance verdict, and the marks are drawn from that layout only if the graph is
// not held back. The start and parameter marks bypass the layout and draw straight from a
// ParameterSet.
constexpr double kBandTop = 0.25;
constexpr double kLiveBandTop = 0.35;
constexpr double kRedBarBottom = 0.25;
constexpr double kMarkHeight = 0.75;

// The band is centred on tVal; its left end may lie left of 0.
void PlotToleranceBand(platform::CursorGraph& graph, const ParameterSet& v)
{
    // Signed arithmetic lets the left end go negative: tVal 10 with tTol 30 gives -20 to 40.
    const int left = static_cast<int>(v.tVal) - static_cast<int>(v.tTol);
    const int right = static_cast<int>(v.tVal) + static_cast<int>(v.tTol);
    graph.PlotRectangle(left, 0.0, right, kBandTop, colours::kGreen, colours::kGreen);
}

void ShowReadouts(Program& p, bool inTolerance)
{
    const MeasurementValues& v = p.measurement;
    auto& m = p.main();
    // The colour judges Mvalue against tVal and tol, although it is shown on the umValue readout.
    m.NUMUmValueReadout->setBackground(QColor(inTolerance ? colours::kDarkGreen : colours::kRed));
    m.NUMLedgeReadout->setValue(v.Ledge);
    m.NUMRedgeReadout->setValue(v.Redge);
    m.NUMMvalueReadout2->setValue(v.Mvalue);
    m.NUMMvalueReadout->setValue(v.Mvalue);
    m.NUMUmValueReadout->setValue(v.umValue);
    m.NUMTolReadout->setValue(v.tol);
    m.NUMAnaMaxReadout->setValue(v.anaMax);
    m.NUMAnaMinReadout->setValue(v.anaMin);
    if (p.pop().CheckStep1->isChecked())
        p.pop().NUMObject1Readout->setValue(v.Mvalue);
    if (p.pop().CheckStep2->isChecked())
        p.pop().NUMObject2Readout->setValue(v.Mvalue);
}

// The live marks of one measurement: cursors, red bars and bands.
void DrawLiveMarks(Program& p, const BarGraphLayout& layout)
{
    auto& graph = *p.main().GRAPHBar;
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1, p.sensor.ccdsubpixel);
    graph.SetGraphCursor(2, p.params.eBeg, kMarkHeight);
    graph.SetGraphCursor(3, p.params.eEnd, kMarkHeight);
    // Must come before the rectangles below, or those of every past measurement would pile up.
    graph.DeleteGraphPlot(false);
    graph.SetGraphCursor(1, layout.position, kMarkHeight);
    for (const Span& bar : layout.redBars)
        graph.PlotRectangle(bar.from, kRedBarBottom, bar.to, 1.0, colours::kRed, colours::kRed);
    // Bands reach up to 0.35 and red bars start at 0.25, so they overlap; plotted last, green
    // covers red there.
    for (const Span& band : layout.bands)
        graph.PlotRectangle(band.from, 0.0, band.to, kLiveBandTop, colours::kGreen, colours::kGreen);
}

BarGraphLayout LayOut(const Program& p)
{
    return LayOutBarGraph(p.measurement, p.params.eMode, p.sensor);
}

}  // namespace

void PlotVIDEOBarGraph(Program& p)
{
    const BarGraphLayout layout = LayOut(p);
    ShowReadouts(p, layout.inTolerance);
    // HoldsBack also records the skipped draw, so call it only where a draw would really follow.
    if (!p.graphFreeze.HoldsBack(LiveGraph::BarGraph))
        DrawLiveMarks(p, layout);
}

void DrawLiveBarGraph(Program& p)
{
    DrawLiveMarks(p, LayOut(p));
}

void DrawStartMarks(platform::CursorGraph& graph, const ParameterSet& v)
{
    graph.DeleteGraphPlot(false);
    graph.SetGraphCursor(1, v.tVal, 1.0);
    graph.SetGraphCursor(2, v.eBeg, 1.0);
    graph.SetGraphCursor(3, v.eEnd, 1.0);
    PlotToleranceBand(graph, v);
}

void DrawParameterMarks(platform::CursorGraph& graph, const ParameterSet& v, std::uint16_t ccdvirtpixel)
{
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1, ccdvirtpixel);
    graph.SetGraphCursor(2, v.eBeg, 0.75);
    graph.SetGraphCursor(3, v.eEnd, 0.75);
    // The grey line hides every earlier mark; dropping those keeps the graph small.
    graph.DeleteGraphPlot(false);
    graph.PlotRectangle(0.0, 0.0, ccdvirtpixel, 1.0, colours::kGrey, colours::kGrey);
    // Has to follow the grey rectangle, which would otherwise cover the band.
    PlotToleranceBand(graph, v);
}

}  // namespace tarnov
