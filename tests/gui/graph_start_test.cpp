// SPDX-License-Identifier: GPL-3.0-or-later
// The graphs before any sensor answered, and the strip chart's traces told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <vector>

#include <QImage>

#include "app/contexts.h"
#include "display/raw_strip_chart.h"
#include "platform/graph/strip_chart.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using GraphStart = ProgramTest;

std::vector<const QCPAbstractLegendItem*> LegendItems(const platform::StripChart& chart)
{
    std::vector<const QCPAbstractLegendItem*> items;
    for (int cell = 0; cell < chart.legend->itemCount(); ++cell)
        if (const QCPAbstractLegendItem* item = chart.legend->item(cell))
            items.push_back(item);
    return items;
}

// Whether the chart has been drawn in the place its panel gives it.
bool LaidOut(platform::StripChart& chart)
{
    return ProcessEventsUntil([&chart] {
        chart.replotNow();
        return !chart.axisRect()->rect().isEmpty();
    });
}

// The part of a widget's picture (in the screen's pixels) that shows rect
// of the widget (in its own).
QImage PartOf(const QImage& picture, const QRect& rect)
{
    const qreal ratio = picture.devicePixelRatio();
    return picture.copy(QRect((QPointF(rect.topLeft()) * ratio).toPoint(), (QSizeF(rect.size()) * ratio).toSize()));
}

// How many pixels of picture show colour over the white background, alone
// or antialiased into it: each channel the same share of the way from white
// to the colour, at least half of it.
int PixelsOf(const QImage& picture, QRgb colour)
{
    constexpr int kChannelSlack = 24;
    const int towards[3] = {255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour)};
    const auto strongest = std::max_element(std::begin(towards), std::end(towards)) - std::begin(towards);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int from[3] = {255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel)};
            const double share = static_cast<double>(from[strongest]) / towards[strongest];
            bool tinted = share >= 0.5;
            for (int channel = 0; channel < 3; ++channel)
                tinted = tinted && std::abs(from[channel] - share * towards[channel]) <= kChannelSlack;
            count += tinted;
        }
    return count;
}

// Where a swatch has ink, whatever its colour: what an eye that cannot
// tell the colours apart still sees.
std::vector<bool> ShapeOf(const QImage& swatch)
{
    std::vector<bool> ink;
    for (int y = 0; y < swatch.height(); ++y)
        for (int x = 0; x < swatch.width(); ++x)
            ink.push_back(qGray(swatch.pixel(x, y)) < 224);
    return ink;
}

TEST_F(GraphStart, WithNoSensorTheAxesAreThoseOfTheStartValues)
{
    SilentPty nobody;
    Start({nobody.device()});
    const SensorDescription start{};
    auto& m = p().main();
    EXPECT_EQ(m.GRAPHBar->scaledRange(platform::GraphAxis::X), std::make_pair(1.0, double(start.ccdvirtpixel)));
    EXPECT_EQ(m.GRAPHVideo->scaledRange(platform::GraphAxis::X), std::make_pair(1.0, double(start.ccdvirtpixel)));
    EXPECT_EQ(m.GRAPHVideo->scaledRange(platform::GraphAxis::LeftY).first, 0.0);
    EXPECT_GT(m.GRAPHVideo->scaledRange(platform::GraphAxis::LeftY).second, 1.0);
    EXPECT_EQ(m.STRIPRaw->leftAxisRange(), std::make_pair(0.0, double(start.ccdvirtpixel)));
}

TEST_F(GraphStart, StripTracesHaveFiveColoursAndALegendBesideTheData)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& chart = *p().main().STRIPRaw;
    DisplayContext display = DisplayOf(p());
    DrawStripChart(display);  // as run mode draws it
    std::set<QRgb> colours;
    for (int trace = 1; trace <= 5; ++trace)
        colours.insert(chart.traceColour(trace));
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(colours.count(0xFFFFFF), 0u) << "none vanishes on the white background";

    ASSERT_TRUE(chart.legend->visible());
    ASSERT_EQ(LegendItems(chart).size(), 5u);
    std::set<QString> names;
    for (int trace = 0; trace < 5; ++trace)
        names.insert(chart.graph(trace)->name());
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(names.count(QString()), 0u);

    chart.show();
    chart.resize(600, 300);
    chart.replot();
    EXPECT_FALSE(chart.legend->outerRect().intersects(chart.axisRect()->rect())) << "the legend hides no data";
}

// Two traces on the same values both stay in sight, whichever two they
// are: the measured value and the analog output value always are in
// analog mode 0, the limits meet the target at a tolerance of 0.
TEST_F(GraphStart, TwoCoincidingStripTracesBothStayInSight)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& chart = *p().main().STRIPRaw;
    chart.show();
    ASSERT_TRUE(LaidOut(chart));
    const double apart[5] = {800, 1600, 2400, 3200, 4000};
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b) {
            SCOPED_TRACE(chart.graph(a - 1)->name().toStdString() + " on " + chart.graph(b - 1)->name().toStdString());
            std::vector<double> values;
            for (int sample = 0; sample < kStripSamples; ++sample)
                for (int trace = 1; trace <= 5; ++trace)
                    values.push_back(trace == b ? apart[a - 1] : apart[trace - 1]);
            chart.ClearStripChart();
            chart.PlotStripChart(values);
            chart.replotNow();
            // Inside the axes' lines.
            const QImage plot = PartOf(chart.grab().toImage(), chart.axisRect()->rect().adjusted(2, 2, -2, -2));
            for (const int trace : {a, b}) {
                EXPECT_GT(PixelsOf(plot, chart.traceColour(trace)), 100)
                    << chart.graph(trace - 1)->name().toStdString();
            }
        }
}

// From the start on, before any run.
TEST_F(GraphStart, TheLegendSwatchesDifferWithoutTheirColours)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& chart = *p().main().STRIPRaw;
    chart.show();
    ASSERT_TRUE(LaidOut(chart));
    const QImage picture = chart.grab().toImage();
    std::set<std::vector<bool>> shapes;
    for (const QCPAbstractLegendItem* item : LegendItems(chart))
        shapes.insert(ShapeOf(PartOf(picture, QRect(item->rect().topLeft(), chart.legend->iconSize()))));
    EXPECT_EQ(shapes.size(), 5u);
}

}  // namespace
}  // namespace tarnov::testing
