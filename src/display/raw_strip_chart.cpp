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
// Five colours apart, so that the measured value and the analog value, and
// the two limits, can be told from each other; the legend names them.
constexpr QRgb kTraceColours[kStripTraces] = {colours::kBluishGreen, colours::kBlue, colours::kBlack,
                                              colours::kVermillion, colours::kReddishPurple};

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

void LabelStripChart(platform::StripChart& chart)
{
    for (int trace = 1; trace <= kStripTraces; ++trace)
        chart.SetTraceColour(trace, kTraceColours[trace - 1]);
    chart.SetTraceNames({QObject::tr("Upper limit"), QObject::tr("Lower limit"), QObject::tr("Target"),
                         QObject::tr("Measured value"), QObject::tr("Analog output value")});
}

void ShowStripAxes(Program& p)
{
    p.main().STRIPRaw->SetLeftAxisRange(0.0, p.sensor.ccdvirtpixel);
}

void DrawStripChart(Program& p)
{
    DrawHistory(p, LatestSample(p));
}

}  // namespace tarnov
