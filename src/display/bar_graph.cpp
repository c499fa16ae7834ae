#include "display/bar_graph.h"

#include "display/colours.h"

namespace tarnov {
namespace {

constexpr double kBandTop = 0.25;

// The band is centred on tVal; its left end may lie left of 0.
void PlotToleranceBand(platform::CursorGraph& graph, const ParameterSet& v)
{
    const int left = static_cast<int>(v.tVal) - static_cast<int>(v.tTol);
    const int right = static_cast<int>(v.tVal) + static_cast<int>(v.tTol);
    graph.PlotRectangle(left, 0.0, right, kBandTop, colours::kGreen, colours::kGreen);
}

}  // namespace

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
    PlotToleranceBand(graph, v);
}

}  // namespace tarnov
