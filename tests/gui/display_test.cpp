// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/contexts.h"
#include "display/bar_graph.h"
#include "display/raw_strip_chart.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// These tests drive the main panel and the pop-up with real key events and hand-set measurement
// values, then read back what the widgets display. The fixture starts the program on a simulated
// sensor and fixes the usable pixels at 10 to 500, the range the expected edges are worked out
// from. The edge and tolerance tests go in through the fields; the others fill the shared
// measurement and call a plot function with a DisplayContext.
class Display : public ProgramTest {
protected:
    void SetUp() override
    {
        Start({sensor.device()});
        p().sensor.pixB = 10;
        p().sensor.pixE = 500;
    }

    void Enter(QSpinBox* field, int value)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
        QTest::keyClick(field, Qt::Key_Return);
    }

    SimulatedSensor sensor;
};

TEST_F(Display, EdgeEditorsKeepTheWindowInsideTheUsablePixels)
{
    auto& m = p().main();
    struct Case {
        QSpinBox* field;
        int entered;
        int shown;
        int cursor;
    };
    // Each edge leaves a pixel for the other: left is held to 10..499, right to 11..500. The last
    // row enters 5 on the right while the left edge stands at 499 and still gets 11, so the limits
    // are the sensor's pixels, not the other edge.
    for (const Case c : {Case{m.NEDITEdgeLeft, 5, 10, 2}, Case{m.NEDITEdgeLeft, 600, 499, 2},
                         Case{m.NEDITEdgeRight, 600, 500, 3}, Case{m.NEDITEdgeRight, 5, 11, 3}}) {
        Enter(c.field, c.entered);
        EXPECT_EQ(c.field->value(), c.shown) << c.entered;
        EXPECT_EQ(m.GRAPHBar->cursorPosition(c.cursor), QPointF(c.shown, 1.0)) << c.entered;
    }
    EXPECT_EQ(p().params.eBeg, 499) << "a corrected value is stored at once";
    EXPECT_EQ(p().params.eEnd, 11);

    Enter(m.NEDITEdgeLeft, 200);
    EXPECT_EQ(m.NEDITEdgeLeft->value(), 200);
    EXPECT_EQ(p().params.eBeg, 499) << "an accepted value waits for the panel to be read";
    EXPECT_EQ(m.GRAPHBar->cursorPosition(2).x(), 200.0);
}

TEST_F(Display, ToleranceReadoutFollowsTheFieldButNotTheParameter)
{
    auto& m = p().main();
    const auto before = p().params.tTol;
    Enter(m.NEDITTolerance, 77);
    EXPECT_EQ(m.NUMTolReadout->value(), 77);
    EXPECT_EQ(p().params.tTol, before);
}

TEST_F(Display, BarGraphShowsTheMeasurementAndItsToleranceColour)
{
    auto& m = p().main();
    p().sensor.ccdsubpixel = 1024;
    p().params.eMode = 3;
    auto& v = p().measurement;
    v = MeasurementValues{};
    v.Ledge = 100;
    v.Redge = 300;
    v.Mvalue = 200;
    v.umValue = 65536;
    v.tVal = 200;
    v.tol = 20;
    v.edcnt = 2;
    DisplayContext display = DisplayOf(p());
    PlotVIDEOBarGraph(display);

    EXPECT_EQ(m.NUMUmValueReadout->value(), 65536);
    EXPECT_EQ(m.NUMUmValueReadout->background().rgb() & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(m.GRAPHBar->cursorPosition(1), QPointF(200, 0.75));
    EXPECT_EQ(m.GRAPHBar->axisRange(platform::GraphAxis::X), (std::pair<double, double>{1, 1024}));
    const auto rects = m.GRAPHBar->rectangles();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].fill, 0xFF0000u);
    // The outer bars run from pixel 1 to Ledge and from Redge to pixE, here 1..100 and 300..500.
    // The third rectangle is the band tVal +- tol, 200 +- 20.
    EXPECT_EQ(rects[0].area, QRectF(QPointF(1, 0.25), QPointF(100, 1.0)));
    EXPECT_EQ(rects[1].area, QRectF(QPointF(300, 0.25), QPointF(500, 1.0)));
    EXPECT_EQ(rects[2].fill, 0x00FF00u);
    EXPECT_EQ(rects[2].area, QRectF(QPointF(180, 0.0), QPointF(220, 0.35)));

    // One pixel above the upper limit of 220, so the readout turns from green to red. The same
    // context sees the new value without being built again.
    v.Mvalue = 221;
    PlotVIDEOBarGraph(display);
    EXPECT_EQ(m.NUMUmValueReadout->background().rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(m.GRAPHBar->rectangles().size(), 3u) << "each call replaces the drawing";
}

TEST_F(Display, CalibrationReadoutsFollowOnlyTheirTickedStep)
{
    p().pop().CheckStep2->setEnabled(true);
    p().pop().CheckStep2->setChecked(true);
    p().measurement.Mvalue = 345;
    DisplayContext display = DisplayOf(p());
    PlotVIDEOBarGraph(display);
    EXPECT_EQ(p().pop().NUMObject2Readout->value(), 345);
    EXPECT_EQ(p().pop().NUMObject1Readout->value(), 0);
}

TEST_F(Display, StripChartZoomsAroundTheTargetOnlyWhenSwitchedOn)
{
    auto& m = p().main();
    p().sensor.ccdvirtpixel = 1024;
    p().params.tTol = 100;
    p().measurement.tVal = 512;
    p().measurement.tol = 100;
    p().measurement.Mvalue = 800;
    DisplayContext display = DisplayOf(p());
    PlotRAWGraphX8(display);
    EXPECT_EQ(m.STRIPRaw->leftAxisRange(), (std::pair<double, double>{0, 1024}));
    m.SWITCHZoom->setValue(1);
    PlotRAWGraphX8(display);
    // The lower end fits 512 - 2 * 100 = 312. The same distance upwards would end at 712 and miss
    // Mvalue 800, so the top is 800 + 100 = 900.
    EXPECT_EQ(m.STRIPRaw->leftAxisRange(), (std::pair<double, double>{312, 900}));
    EXPECT_EQ(m.STRIPRaw->traceCount(), 5);
    EXPECT_EQ(m.STRIPRaw->traceValues(1).size(), static_cast<std::size_t>(kStripSamples));
    // The newest sample stands at the back of a trace.
    EXPECT_EQ(m.STRIPRaw->traceValues(4).back(), 800.0);
    EXPECT_EQ(m.STRIPRaw->traceColour(3), 0x000000u);
}

}  // namespace
}  // namespace tarnov::testing
