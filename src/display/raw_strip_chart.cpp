// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/raw_strip_chart.h"

#include "display/colours.h"
#include "display/display_context.h"
#include "display/strip_sample.h"
#include "platform/graph/strip_chart.h"
#include "platform/io/wall_clock.h"
#include "platform/ui/binary_switch.h"

namespace tarnov {
namespace {

constexpr int kPointsPerScreen = kStripSamples + 1;
// Five colours apart, so that the measured value and the analog value, and
// the two limits, can be told from each other; the legend names them.
constexpr QRgb kTraceColours[kStripTraces] = {colours::kBluishGreen, colours::kBlue, colours::kBlack,
                                              colours::kVermillion, colours::kReddishPurple};

// Lines that tell the traces apart without their colours, and keep each in
// sight where traces coincide (the measured value and the analog output
// value do in analog modes 0, 1, 4 and 7): the solid traces lie at the
// bottom, the wide analog band under the measured value's line, and the
// limits and the target are broken lines over them, so that what lies
// beneath shows through their gaps.
struct TraceLine {
    Qt::PenStyle style;
    double width;
};
constexpr TraceLine kTraceLines[kStripTraces] = {
    {Qt::DashLine, 2.5},     // upper limit
    {Qt::DotLine, 2.5},      // lower limit
    {Qt::DashDotLine, 1.5},  // target
    {Qt::SolidLine, 2.0},    // measured value
    {Qt::SolidLine, 6.0},    // analog output value
};
constexpr std::array<int, kStripTraces> kBottomFirst = {5, 4, 1, 2, 3};

StripSample LatestSample(const DisplayContext& d)
{
    return MakeStripSample(d.measurement, d.params.anaMode, d.params.tTol, d.sensor.ccdvirtpixel);
}

void DrawHistory(DisplayContext& d, const StripSample& latest)
{
    auto& chart = d.strip;
    chart.SetPointsPerScreen(kPointsPerScreen);
    if (d.stripRange.value() == 0)
        chart.SetLeftAxisRange(0.0, d.sensor.ccdvirtpixel);
    else
        chart.SetLeftAxisRange(latest.zoomBottom, latest.zoomTop);
    for (int trace = 1; trace <= kStripTraces; ++trace)
        chart.SetTraceColour(trace, kTraceColours[trace - 1]);
    chart.SetTraceCount(kStripTraces);
    // The whole history is drawn every time; what the chart held is that
    // same history one sample older, so it is replaced, not appended to.
    chart.ClearStripChart();
    chart.PlotStripChart(d.arrayNORM);
}

}  // namespace

void PlotRAWGraphX8(DisplayContext& d)
{
    const StripSample sample = LatestSample(d);
    AppendStripSample(d.arrayNORM, sample);
    d.stripTimes.Append(platform::WallClock());
    if (!d.freeze.HoldsBack(LiveGraph::StripChart))
        DrawHistory(d, sample);
}

void LabelStripChart(platform::StripChart& chart)
{
    for (int trace = 1; trace <= kStripTraces; ++trace) {
        chart.SetTraceColour(trace, kTraceColours[trace - 1]);
        chart.SetTraceLine(trace, kTraceLines[trace - 1].style, kTraceLines[trace - 1].width);
    }
    chart.SetDrawingOrder(kBottomFirst);
    chart.SetTraceCount(kStripTraces);  // the legend names all five before the first run
    chart.SetTraceNames({QObject::tr("Upper limit"), QObject::tr("Lower limit"), QObject::tr("Target"),
                         QObject::tr("Measured value"), QObject::tr("Analog output value")});
}

void ShowStripAxes(DisplayContext& d)
{
    d.strip.SetLeftAxisRange(0.0, d.sensor.ccdvirtpixel);
}

void DrawStripChart(DisplayContext& d)
{
    DrawHistory(d, LatestSample(d));
}

}  // namespace tarnov
