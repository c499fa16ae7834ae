// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph_captions.h"

#include <utility>

#include "app/program.h"
#include "display/colours.h"
#include "platform/io/wall_clock.h"

namespace tarnov {
namespace {

// Builds the caption for an exported picture of a graph: title, time, software line, and a legend
// of names and colours. CaptionOf gets the common parts from CaptionNow and then fills in what
// differs from graph to graph. Cursor and trace colours are read from the live widgets, so the
// legend follows them; the fixed colours have to match what the graphs draw.
std::vector<LegendEntry> BarGraphLegend(const platform::CursorGraph& graph)
{
    return {{QStringLiteral("measured position"), graph.cursorColour(1)},
            {QStringLiteral("evaluation window"), graph.cursorColour(2)},
            {QStringLiteral("outside the edges"), colours::kRed},
            {QStringLiteral("tolerance band"), colours::kGreen}};
}

std::vector<LegendEntry> VideoGraphLegend()
{
    return {{QStringLiteral("video signal"), colours::kRed}, {QStringLiteral("threshold"), colours::kDarkGreen}};
}

std::vector<LegendEntry> StripChartLegend(const platform::StripChart& chart)
{
    const QString names[] = {QStringLiteral("upper limit tVal + tol"), QStringLiteral("lower limit tVal - tol"),
                             QStringLiteral("target tVal"), QStringLiteral("measured value Mvalue"),
                             QStringLiteral("analog output value (anaMode)")};
    std::vector<LegendEntry> legend;
    // Traces count from 1 and names from 0: trace 1 takes names[0], the upper limit. kStripTraces
    // must not exceed the five names, or the index leaves the array.
    for (int trace = 1; trace <= kStripTraces; ++trace)
        legend.push_back({names[trace - 1], chart.traceColour(trace)});
    return legend;
}

}  // namespace

GraphCaption CaptionNow(const QString& title, std::vector<LegendEntry> legend)
{
    GraphCaption caption;
    caption.title = title;
    caption.time = QString::fromStdString(Iso8601(platform::WallClock()));
    caption.software = QStringLiteral("tarnov-derar " TARNOV_VERSION);
    // The legend came in by value, so it can be moved out here without another copy.
    caption.legend = std::move(legend);
    return caption;
}

GraphCaption CaptionOf(Program& p, ExportedGraph graph)
{
    // Title and legend stay empty until the switch sets them; time and software are already final.
    GraphCaption caption = CaptionNow({}, {});
    switch (graph) {
    case ExportedGraph::BarGraph:
        caption.title = QStringLiteral("TARNOV bar graph");
        caption.legend = BarGraphLegend(*p.main().GRAPHBar);
        // On screen the bars are a picture of the line; the picture shows their scale too.
        caption.yAxisLabel = QStringLiteral("Height");
        break;
    case ExportedGraph::VideoGraph:
        caption.title = QStringLiteral("TARNOV video graph");
        caption.legend = VideoGraphLegend();
        break;
    case ExportedGraph::StripChart:
        caption.title = QStringLiteral("TARNOV strip chart");
        caption.legend = StripChartLegend(*p.main().STRIPRaw);
        break;
    }
    return caption;
}

}  // namespace tarnov
