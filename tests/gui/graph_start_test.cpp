// SPDX-License-Identifier: GPL-3.0-or-later
// The graphs before any sensor answered, and the strip chart's traces told apart.
#include <gtest/gtest.h>

#include <set>

#include "app/contexts.h"
#include "display/raw_strip_chart.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using GraphStart = ProgramTest;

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
    ASSERT_EQ(chart.legend->itemCount(), 5);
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

}  // namespace
}  // namespace tarnov::testing
