// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "display/bar_graph_layout.h"
#include "display/strip_sample.h"
#include "model/frame.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using GraphFreezeTest = ProgramTest;

// Runs the program against a simulated sensor and checks that a freeze holds the live drawings
// still while measuring goes on behind them, and that a second click on the same button brings
// them up to date. What a test does during a live mode it hands to WhenReady before the click that
// enters the mode, because the checks after that click take the mode to be over. The helpers copy
// what the graphs draw into plain vectors, so that a frozen picture can be compared with a later
// one.
int Measurements(SimulatedSensor& sensor)
{
    const auto codes = sensor.commands();
    return static_cast<int>(std::count(codes.begin(), codes.end(), cmd::Measurement));
}

std::vector<double> VideoValues(Program& p)
{
    std::vector<double> values;
    for (const QPointF& point : p.main().GRAPHVideo->curvePoints(0))
        values.push_back(point.y());
    return values;
}

std::vector<double> LatestVideoLine(const Program& p)
{
    return std::vector<double>(p.video.adcbuf.begin(), p.video.adcbuf.end());
}

std::vector<QRectF> BarMarks(Program& p)
{
    std::vector<QRectF> areas;
    for (const auto& rectangle : p.main().GRAPHBar->rectangles())
        areas.push_back(rectangle.area);
    return areas;
}

TEST_F(GraphFreezeTest, RunModeGoesOnBehindAFrozenStripChartWhichCatchesUpWhenUnfrozen)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    AnswerMeasurements(sensor, 6);  // Mvalue 101 .. 106, then silence ends run mode
    sensor.server().ClearRequests();

    std::vector<double> frozen;
    WhenReady([&] { return m.NUMMvalueReadout->value() >= 102; },
              [&] {
                  Click(m.BTNFreeze);
                  // Copied after the click, so the values are those of the chart already held.
                  frozen = m.STRIPRaw->traceValues(4);
              });
    Click(m.BTNRun);

    ASSERT_FALSE(frozen.empty());
    EXPECT_EQ(m.STRIPRaw->traceValues(4), frozen) << "the chart held still";
    EXPECT_EQ(m.NUMMvalueReadout->value(), 106) << "the readouts kept up";
    // The history holds one row of kStripTraces values per sample: this is the fourth value of the
    // last row, the one that trace 4 ends with once the chart is released.
    EXPECT_EQ(p().arrayNORM[(kStripSamples - 1) * kStripTraces + 3], 106.0) << "so did the history";
    // Six requests are answered, and the seventh is the one whose silence ends the run.
    EXPECT_EQ(Measurements(sensor), 7) << "run mode asked as often as without freezing";

    Click(m.BTNFreeze);
    EXPECT_FALSE(m.BTNFreeze->isChecked());
    // No sample arrives after the run, so the 106 can only come from the history kept behind the
    // frozen chart.
    EXPECT_EQ(m.STRIPRaw->traceValues(4).back(), 106.0);
}

TEST_F(GraphFreezeTest, VideoModeFreezesTheCurveAndTheBarGraphAndUnfreezingShowsTheLatestLine)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    sensor.server().ClearRequests();

    std::vector<double> frozenCurve;
    std::vector<QRectF> frozenBars;
    WhenReady([&] { return Measurements(sensor) >= 2; },
              [&] {
                  Click(m.BTNFreeze);
                  frozenCurve = VideoValues(p());
                  frozenBars = BarMarks(p());
                  // Waiting for the count to reach 6 lets further lines arrive behind the frozen
                  // curve before Stop ends the mode.
                  WhenReady([&] { return Measurements(sensor) >= 6; },
                            [&] { QTest::mousePress(m.BTNStop, Qt::LeftButton); });
              });
    Click(m.BTNVideo);

    // Two empty curves would compare equal and prove nothing.
    ASSERT_FALSE(frozenCurve.empty());
    EXPECT_EQ(VideoValues(p()), frozenCurve);
    EXPECT_EQ(BarMarks(p()), frozenBars);
    EXPECT_NE(LatestVideoLine(p()), frozenCurve) << "the simulated line is noisy: later lines differ";

    Click(m.BTNFreeze);
    EXPECT_EQ(VideoValues(p()), LatestVideoLine(p()));
    // Worked out afresh from the current measurement, so the bar graph is compared with what it
    // should show now and not with itself.
    const BarGraphLayout latest = LayOutBarGraph(p().measurement, p().params.eMode, p().sensor);
    EXPECT_EQ(m.GRAPHBar->cursorPosition(1).x(), latest.position);
    EXPECT_EQ(m.GRAPHBar->rectangles().size(), latest.redBars.size() + latest.bands.size());
}

TEST_F(GraphFreezeTest, FreezingOutsideTheLiveModesLeavesEveryOtherDrawingAlone)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    const auto staticMarks = BarMarks(p());
    Click(m.BTNFreeze);
    m.NUMVideoThreshold->setValue(300);  // as typed: the threshold line follows at once
    // Curve 1 is the threshold line; curve 0, which VideoValues reads, is the video line.
    const auto threshold = m.GRAPHVideo->curvePoints(1);
    ASSERT_FALSE(threshold.empty());
    EXPECT_EQ(threshold.front().y(), 300.0);

    Click(m.BTNFreeze);
    EXPECT_EQ(BarMarks(p()), staticMarks) << "no live drawing was held back, so none is drawn";
}

}  // namespace
}  // namespace tarnov::testing
