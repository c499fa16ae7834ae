// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/graph_descriptions.h"

#include <algorithm>

#include "display/display_context.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/strip_chart.h"
#include "platform/ui/accessible_text.h"

namespace tarnov {
namespace {

// Puts the three graphs into sentences for screen readers. DescribeGraphs takes its numbers from
// the context, not from the graphs, so a frozen graph is described by the latest data rather than
// by the picture it still holds. The functions that build the sentences work on plain data and
// touch no widget; Describe then adds the stale text and hands the result to the graph.
constexpr int kMeasuredTrace = 3;  // trace 4: the measured value

// A sample takes kStripTraces neighbouring values and counts as empty only when all of them are 0.
// A measured value of 0 therefore still counts as long as another trace, such as a tolerance
// limit, is not 0.
bool SampleExists(const StripHistory& history, int sample)
{
    const auto* first = history.data() + static_cast<std::ptrdiff_t>(sample) * kStripTraces;
    return std::any_of(first, first + kStripTraces, [](double v) { return v != 0.0; });
}

// A stale graph says so first, before what it shows.
void Describe(platform::QueuedPlot& graph, const QString& shown)
{
    const QString description = graph.isStale() ? graph.staleText() + QStringLiteral(". ") + shown : shown;
    platform::UpdateAccessibleDescription(graph, description);
}

}  // namespace

QString DescribeBarGraph(const MeasurementValues& m, std::uint16_t eBeg, std::uint16_t eEnd,
                         std::uint16_t ccdvirtpixel)
{
    const QString window = QObject::tr("edge window %1 to %2 of %3 positions").arg(eBeg).arg(eEnd).arg(ccdvirtpixel);
    // Any count other than 0 and 1 is worded as two edges, from Ledge and Redge.
    switch (m.edcnt) {
    case 0: return QObject::tr("No edge found; %1.").arg(window);
    case 1: return QObject::tr("One edge at %1; measured value %2; %3.").arg(m.Ledge).arg(m.Mvalue).arg(window);
    default:
        return QObject::tr("Edges at %1 and %2; measured value %3; %4.")
            .arg(m.Ledge)
            .arg(m.Redge)
            .arg(m.Mvalue)
            .arg(window);
    }
}

QString DescribeVideoGraph(const VideoSamples& line, std::uint16_t vThd)
{
    const auto [low, high] = std::minmax_element(line.begin(), line.end());
    // A highest sample of 0 is taken to mean that no line has been read.
    if (*high == 0)
        return QObject::tr("No video line read yet; threshold %1.").arg(vThd);
    return QObject::tr("Video line of %1 samples from %2 to %3; threshold %4.")
        .arg(line.size())
        .arg(*low)
        .arg(*high)
        .arg(vThd);
}

QString DescribeStripChart(const StripHistory& history)
{
    int count = 0;
    double low = 0.0;
    double high = 0.0;
    for (int sample = 0; sample < kStripSamples; ++sample) {
        if (!SampleExists(history, sample))
            continue;
        const double value = history[static_cast<std::size_t>(sample * kStripTraces + kMeasuredTrace)];
        // The first sample found sets both limits. Starting from the 0.0 above would report values
        // of 300 to 320 as 0 to 320.
        low = count == 0 ? value : std::min(low, value);
        high = count == 0 ? value : std::max(high, value);
        ++count;
    }
    if (count == 0)
        return QObject::tr("No measurement yet.");
    // The newest sample is the last group in the history: upper limit at offset 0, lower limit at
    // 1, measured value at 3.
    const double newest = history[history.size() - kStripTraces + kMeasuredTrace];
    const double upper = history[history.size() - kStripTraces];
    const double lower = history[history.size() - kStripTraces + 1];
    return QObject::tr("Last %1 measured values from %2 to %3, newest %4; tolerance band %5 to %6.")
        .arg(count)
        .arg(low)
        .arg(high)
        .arg(newest)
        .arg(lower)
        .arg(upper);
}

void DescribeGraphs(DisplayContext& d)
{
    Describe(d.bar, DescribeBarGraph(d.measurement, d.params.eBeg, d.params.eEnd, d.sensor.ccdvirtpixel));
    Describe(d.videoGraph, DescribeVideoGraph(d.video.adcbuf, d.params.vThd));
    Describe(d.strip, DescribeStripChart(d.arrayNORM));
}

}  // namespace tarnov
