// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/strip_chart.h"

#include <gtest/gtest.h>

#include <QTest>

#include <set>
#include <vector>

namespace tarnov::platform {
namespace {

// Samples of `traces` values each, interleaved in trace order; value =
// trace * 1000 + sample number counted from `firstSample`.
std::vector<double> Interleaved(int samples, int traces, int firstSample = 0)
{
    // Two samples of three traces give 1000, 2000, 3000, 1001, 2001, 3001. The thousands name the
    // trace and the rest the sample, so a value in the wrong place shows where it came from.
    std::vector<double> values;
    for (int s = 0; s < samples; ++s)
        for (int t = 1; t <= traces; ++t)
            values.push_back(t * 1000.0 + firstSample + s);
    return values;
}

// What Interleaved() gives one trace from sample `first` on: Sequence(4, 190, 10) is 4190 to 4199.
std::vector<double> Sequence(int trace, int first, int count)
{
    std::vector<double> values;
    for (int s = first; s < first + count; ++s)
        values.push_back(trace * 1000.0 + s);
    return values;
}

// What the chart draws for a trace: x must be the point index, oldest first.
std::vector<double> DrawnValues(StripChart& chart, int trace)
{
    std::vector<double> values;
    // Traces count from 1, the plot's graphs from 0.
    const auto& data = *chart.graph(trace - 1)->data();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        // The size before the push is the index of this point, so the keys must run 0, 1, 2
        // without a gap.
        EXPECT_EQ(it->key, static_cast<double>(values.size()));
        values.push_back(it->value);
    }
    return values;
}

class StripChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An odd number of points makes the x axis end on a round 100.
        chart.SetPointsPerScreen(101);
        chart.SetTraceCount(5);
    }
    StripChart chart;
};

TEST_F(StripChartTest, InterleavedValuesGoToTheirTraceInOrder)
{
    chart.PlotStripChart(Interleaved(100, 5));
    for (int trace = 1; trace <= 5; ++trace) {
        EXPECT_EQ(chart.traceValues(trace), Sequence(trace, 0, 100)) << "trace " << trace;
        EXPECT_EQ(DrawnValues(chart, trace), Sequence(trace, 0, 100)) << "trace " << trace;
        EXPECT_TRUE(chart.graph(trace - 1)->visible());
    }
    // The axis spans the whole screen, not just the points drawn: 101 places are 0 to 100, and
    // with 100 points the last is still free.
    EXPECT_EQ(chart.xAxis->range().lower, 0.0);
    EXPECT_EQ(chart.xAxis->range().upper, 100.0);
}

TEST_F(StripChartTest, PointsBeyondTheScreenDropTheOldest)
{
    chart.PlotStripChart(Interleaved(100, 5));
    chart.PlotStripChart(Interleaved(100, 5, 100));
    for (int trace = 1; trace <= 5; ++trace) {
        // Of 200 samples the newest 101 stay: 200 - 101 = 99 is the first one kept and 199 the
        // last.
        EXPECT_EQ(chart.traceValues(trace), Sequence(trace, 99, 101)) << "trace " << trace;
        EXPECT_EQ(DrawnValues(chart, trace), Sequence(trace, 99, 101)) << "trace " << trace;
    }

    // A smaller screen drops the oldest points at once, without waiting for the next plot: 190 to
    // 199 stay, on an axis from 0 to 9.
    chart.SetPointsPerScreen(10);
    EXPECT_EQ(chart.traceValues(4), Sequence(4, 190, 10));
    EXPECT_EQ(DrawnValues(chart, 4), Sequence(4, 190, 10));
    EXPECT_EQ(chart.xAxis->range().upper, 9.0);

    // Zero is raised to one point, and the newest sample is the one that stays.
    chart.SetPointsPerScreen(0);
    EXPECT_EQ(chart.pointsPerScreen(), 1);
    EXPECT_EQ(chart.traceValues(1), Sequence(1, 199, 1));
}

TEST_F(StripChartTest, FewerTracesHideTheRestAndTakeTheValues)
{
    chart.SetTraceCount(3);
    // The values must be interleaved for the current trace count; five per sample would be dealt
    // out to the wrong traces.
    chart.PlotStripChart(Interleaved(4, 3));
    for (int trace = 1; trace <= 3; ++trace) {
        EXPECT_EQ(chart.traceValues(trace), Sequence(trace, 0, 4));
        EXPECT_TRUE(chart.graph(trace - 1)->visible());
    }
    for (int trace = 4; trace <= 5; ++trace) {
        EXPECT_TRUE(chart.traceValues(trace).empty());
        EXPECT_FALSE(chart.graph(trace - 1)->visible());
    }

    // The count is held within 1 to 5: 0 becomes 1 and 9 becomes 5.
    chart.SetTraceCount(0);
    EXPECT_EQ(chart.traceCount(), 1);
    chart.SetTraceCount(9);
    EXPECT_EQ(chart.traceCount(), 5);
}

TEST_F(StripChartTest, TrailingPartialPointIsIgnored)
{
    chart.SetTraceCount(3);
    chart.PlotStripChart(Interleaved(2, 3));
    // Must leave nothing behind: if these two were kept for later, they would shift each value of
    // the next call by two traces.
    chart.PlotStripChart(std::vector<double>{1.0, 2.0});  // less than one point
    // Seven values are two whole points of three; the 99 left over is dropped.
    const std::vector<double> sevenValues{10, 20, 30, 11, 21, 31, 99};
    chart.PlotStripChart(sevenValues);

    EXPECT_EQ(chart.traceValues(1), (std::vector<double>{1000, 1001, 10, 11}));
    EXPECT_EQ(chart.traceValues(2), (std::vector<double>{2000, 2001, 20, 21}));
    EXPECT_EQ(chart.traceValues(3), (std::vector<double>{3000, 3001, 30, 31}));
}

TEST_F(StripChartTest, TraceColoursAreSetPerTrace)
{
    // These colours have no alpha byte. QColor::fromRgb() ignores alpha and gives an opaque
    // colour, so they can be compared with the pens.
    const std::vector<QRgb> colours{0x008000, 0x008000, 0x000000, 0xFF0000, 0x123456};
    for (int trace = 1; trace <= 5; ++trace)
        chart.SetTraceColour(trace, colours[trace - 1]);
    // 0 and 6 lie just outside the traces. White is none of the five colours, so a write to a
    // neighbouring trace would show below.
    chart.SetTraceColour(0, 0xFFFFFF);
    chart.SetTraceColour(6, 0xFFFFFF);

    for (int trace = 1; trace <= 5; ++trace) {
        EXPECT_EQ(chart.traceColour(trace), colours[trace - 1]) << "trace " << trace;
        EXPECT_EQ(chart.graph(trace - 1)->pen().color(), QColor::fromRgb(colours[trace - 1]));
    }
}

TEST_F(StripChartTest, ClearEmptiesEveryTrace)
{
    chart.PlotStripChart(Interleaved(50, 5));
    chart.ClearStripChart();
    for (int trace = 1; trace <= 5; ++trace) {
        EXPECT_TRUE(chart.traceValues(trace).empty());
        EXPECT_TRUE(DrawnValues(chart, trace).empty());
    }
    // The chart is usable again after clearing, and the new value stands alone: sample 7 of trace
    // 2 is 2007.
    chart.PlotStripChart(Interleaved(1, 5, 7));
    EXPECT_EQ(chart.traceValues(2), Sequence(2, 7, 1));
}

TEST_F(StripChartTest, LeftAxisRangeIsKeptOrWidened)
{
    chart.SetLeftAxisRange(312, 712);
    EXPECT_EQ(chart.leftAxisRange(), std::make_pair(312.0, 712.0));
    // An empty or reversed range keeps its lower end and gets a width of 1: 0 and 0 become 0 to 1,
    // 900 and 472 become 900 to 901.
    chart.SetLeftAxisRange(0, 0);
    EXPECT_EQ(chart.leftAxisRange(), std::make_pair(0.0, 1.0));
    chart.SetLeftAxisRange(900, 472);
    EXPECT_EQ(chart.leftAxisRange(), std::make_pair(900.0, 901.0));
    EXPECT_EQ(chart.yAxis->range().upper, 901.0);
}

// However narrow the chart, each name shows whole: the legend takes as many
// rows as it needs, and goes back to one when there is room.
TEST_F(StripChartTest, TheLegendWrapsToShowEveryNameWhole)
{
    chart.SetTraceNames({"Upper limit", "Lower limit", "Target", "Measured value", "Analog output value"});
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    struct Case {
        int width;
        bool oneRow;
    };
    // Narrow, wide and narrow again on the same chart, so the legend has to unwrap and then wrap
    // once more.
    for (const Case c : {Case{280, false}, Case{1400, true}, Case{450, false}}) {
        SCOPED_TRACE(c.width);
        chart.resize(c.width, 300);
        // QCustomPlot lays out its elements during a replot, so without this the positions would
        // be those of the width before.
        chart.replotNow();
        // Names in one row share their top edge, so the number of different tops is the number of
        // rows.
        std::set<int> rows;
        int names = 0;
        // Counts the grid's cells, not the names: five names in rows of three make six cells.
        for (int cell = 0; cell < chart.legend->itemCount(); ++cell) {
            const QCPAbstractLegendItem* item = chart.legend->item(cell);
            if (item == nullptr)
                continue;  // an empty cell of the last row
            ++names;
            rows.insert(item->outerRect().top());
            EXPECT_GE(item->outerRect().width(), item->minimumOuterSizeHint().width()) << "legend cell " << cell;
            EXPECT_TRUE(chart.rect().contains(item->outerRect())) << "legend cell " << cell;
        }
        // No name may be left out to make the others fit.
        EXPECT_EQ(names, 5);
        EXPECT_EQ(rows.size() == 1, c.oneRow);
        EXPECT_FALSE(chart.legend->outerRect().intersects(chart.axisRect()->outerRect())) << "the legend hides no data";
    }
}

}  // namespace
}  // namespace tarnov::platform
