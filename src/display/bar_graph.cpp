// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/bar_graph.h"

#include <QAbstractButton>

#include "display/bar_graph_layout.h"
#include "display/colours.h"
#include "display/display_context.h"
#include "display/staleness.h"
#include "platform/ui/numeric_readout.h"

namespace tarnov {
namespace {

// Draws the last measurement, or the marks of a parameter set alone, on the bar graph.
// PlotVIDEOBarGraph lays the measurement out once, so the readout's colour and the marks come from
// the same result. It refreshes the readouts before it asks about the freeze, which is why they
// keep up while the graph stands still. DrawLiveBarGraph works the layout out anew from the
// context. The static marks take their band from tVal and tTol, the live ones from the layout.
constexpr double kBandTop = 0.25;
constexpr double kLiveBandTop = 0.35;
constexpr double kRedBarBottom = 0.25;
constexpr double kMarkHeight = 0.75;

// The band is centred on tVal; its left end may lie left of 0.
void PlotToleranceBand(platform::CursorGraph& graph, const ParameterSet& v)
{
    // Signed arithmetic lets the left end go below 0: tVal 100 with tTol 150 gives -50 to 250.
    const int left = static_cast<int>(v.tVal) - static_cast<int>(v.tTol);
    const int right = static_cast<int>(v.tVal) + static_cast<int>(v.tTol);
    graph.PlotRectangle(left, 0.0, right, kBandTop, colours::kGreen, colours::kGreen);
}

void ShowReadouts(DisplayContext& d, bool inTolerance)
{
    const MeasurementValues& v = d.measurement;
    MeasurementReadouts& r = d.readouts;
    r.umValue.setBackground(QColor(inTolerance ? colours::kDarkGreen : colours::kRed));
    r.ledge.setValue(v.Ledge);
    r.redge.setValue(v.Redge);
    r.mvalue2.setValue(v.Mvalue);
    r.mvalue.setValue(v.Mvalue);
    r.umValue.setValue(v.umValue);
    r.tol.setValue(v.tol);
    r.anaMax.setValue(v.anaMax);
    r.anaMin.setValue(v.anaMin);
    // Once its step is unchecked, an object's readout is no longer overwritten here and keeps the
    // value it last showed.
    if (r.step1.isChecked())
        r.object1.setValue(v.Mvalue);
    if (r.step2.isChecked())
        r.object2.setValue(v.Mvalue);
}

// The live marks of one measurement: cursors, red bars and bands.
void DrawLiveMarks(DisplayContext& d, const BarGraphLayout& layout)
{
    auto& graph = d.bar;
    // Set again at each live draw, because the static marks leave the axis ending at ccdvirtpixel
    // instead of ccdsubpixel.
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1, d.sensor.ccdsubpixel);
    graph.SetGraphCursor(2, d.params.eBeg, kMarkHeight);
    graph.SetGraphCursor(3, d.params.eEnd, kMarkHeight);
    graph.DeleteGraphPlot(false);
    graph.SetGraphCursor(1, layout.position, kMarkHeight);
    for (const Span& bar : layout.redBars)
        graph.PlotRectangle(bar.from, kRedBarBottom, bar.to, 1.0, colours::kRed, colours::kRed);
    // Drawn after the red bars: the two overlap between y 0.25 and 0.35, and there the green has
    // to lie on top.
    for (const Span& band : layout.bands)
        graph.PlotRectangle(band.from, 0.0, band.to, kLiveBandTop, colours::kGreen, colours::kGreen);
}

BarGraphLayout LayOut(const DisplayContext& d)
{
    return LayOutBarGraph(d.measurement, d.params.eMode, d.sensor);
}

}  // namespace

void PlotVIDEOBarGraph(DisplayContext& d)
{
    const BarGraphLayout layout = LayOut(d);
    ShowReadouts(d, layout.inTolerance);
    MarkCurrent(d);
    // HoldsBack also records the skipped draw, and that record is what makes unfreezing draw this
    // graph again.
    if (!d.freeze.HoldsBack(LiveGraph::BarGraph))
        DrawLiveMarks(d, layout);
}

void DrawLiveBarGraph(DisplayContext& d)
{
    DrawLiveMarks(d, LayOut(d));
}

void DrawStartMarks(platform::CursorGraph& graph, const ParameterSet& v)
{
    graph.DeleteGraphPlot(false);
    graph.SetGraphCursor(1, v.tVal, 1.0);
    graph.SetGraphCursor(2, v.eBeg, 1.0);
    graph.SetGraphCursor(3, v.eEnd, 1.0);
    PlotToleranceBand(graph, v);
}

void ShowBarAxes(DisplayContext& d)
{
    d.bar.SetAxisScalingMode(platform::GraphAxis::X, 1, d.sensor.ccdvirtpixel);
}

void DrawParameterMarks(platform::CursorGraph& graph, const ParameterSet& v, std::uint16_t ccdvirtpixel)
{
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1, ccdvirtpixel);
    graph.SetGraphCursor(2, v.eBeg, 0.75);
    graph.SetGraphCursor(3, v.eEnd, 0.75);
    // The grey line hides every earlier mark; dropping those keeps the graph small.
    graph.DeleteGraphPlot(false);
    graph.PlotRectangle(0.0, 0.0, ccdvirtpixel, 1.0, colours::kGrey, colours::kGrey);
    // Has to follow the grey line, which would otherwise cover it.
    PlotToleranceBand(graph, v);
}

}  // namespace tarnov
