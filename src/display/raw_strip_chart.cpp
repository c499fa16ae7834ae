// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/raw_strip_chart.h"

#include "app/program.h"
#include "display/colours.h"
#include "display/graph_freeze.h"
#include "display/strip_sample.h"
#include "platform/io/wall_clock.h"

namespace tarnov {
namespace {

constexpr int kPointsPerScreen = kStripSamples + 1;
constexpr QRgb kTraceColours[kStripTraces] = {colours::kDarkGreen, colours::kDarkGreen, colours::kBlack,
                                              colours::kRed, colours::kRed};

StripSample LatestSample(const Program& p)
{
    return MakeStripSample(p.measurement, p.params.anaMode, p.params.tTol, p.sensor.ccdvirtpixel);
}

void DrawHistory(Program& p, const StripSample& latest)
{
    auto& chart = *p.main().STRIPRaw;
    chart.SetPointsPerScreen(kPointsPerScreen);
    if (p.main().SWITCHZoom->value() == 0)
        chart.SetLeftAxisRange(0.0, p.sensor.ccdvirtpixel);
    else
        chart.SetLeftAxisRange(latest.zoomBottom, latest.zoomTop);
    for (int trace = 1; trace <= kStripTraces; ++trace)
        chart.SetTraceColour(trace, kTraceColours[trace - 1]);
    chart.SetTraceCount(kStripTraces);
    // The whole history is drawn every time; what the chart held is that
    // same history one sample older, so it is replaced, not appended to.
    chart.ClearStripChart();
    chart.PlotStripChart(p.arrayNORM);
}

}  // namespace

void PlotRAWGraphX8(Program& p)
{
    const StripSample sample = LatestSample(p);
    AppendStripSample(p.arrayNORM, sample);
    p.stripTimes.Append(platform::WallClock());
    if (!p.graphFreeze.HoldsBack(LiveGraph::StripChart))
        DrawHistory(p, sample);
}

void DrawStripChart(Program& p)
{
    DrawHistory(p, LatestSample(p));
}

}  // namespace tarnov
