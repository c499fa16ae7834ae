// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cstdint>

#include "app/contexts.h"
#include "display/bar_graph.h"
#include "display/bar_graph_layout.h"
#include "graph_input.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/graph_crosshair.h"
#include "platform/graph/x_axis_zoom.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using platform::CursorGraph;
using platform::GraphAxis;
using platform::GraphCrosshair;
using platform::XAxisZoom;

// A shown graph, laid out, whose x axis runs 0..24 over a curve with a
// point every 8 units.
struct LineGraph {
    // The y axis runs to 500 so that the curve's values, 100 to 400, lie inside the plot. Tests
    // aim the mouse through At, which turns x values into pixels and is right only once the axes
    // have been laid out.
    LineGraph()
    {
        graph.resize(600, 300);
        graph.show();
        graph.SetAxisScalingMode(GraphAxis::X, 0, 24);
        graph.SetAxisScalingMode(GraphAxis::LeftY, 0, 500);
        const std::array<double, 4> x{0, 8, 16, 24};
        const std::array<std::uint16_t, 4> y{100, 200, 300, 400};
        graph.PlotXY(x, y, 0xFF0000);
        graph.grab();  // lays out the axes
    }
    CursorGraph graph;
};

// The move carries the left button, so the graph sees a drag and not a mouse passing over it. Both
// points are pixels, fixed before the drag starts to shift the axis.
void Drag(CursorGraph& graph, QPoint from, QPoint to)
{
    QTest::mousePress(&graph, Qt::LeftButton, {}, from);
    MoveTo(graph, to, Qt::LeftButton);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, to);
}

// What the readout says once the graph is drawn again.
std::string ReadoutAfterDraw(CursorGraph& graph, const GraphCrosshair& crosshair)
{
    // grab draws the widget at once, without waiting for the event loop, so the readout is read
    // after the last mouse event has taken effect.
    graph.grab();
    return crosshair.readout().toStdString();
}

// What the bar graph's readout says of the marks, after "x N px".
std::string MarksOf(const std::string& readout)
{
    // The 6 steps over " px" and the three blanks behind it: in "x 12 px   tolerance band" the
    // unit is found at 4 and the marks start at 10. For "x 12 px" alone, the minimum limits the
    // start to the length 7 and gives an empty string, where substr would otherwise throw. Text
    // without a unit comes back whole, so that a failed check shows it.
    const auto unit = readout.find(" px");
    return unit == std::string::npos ? readout : readout.substr(std::min(readout.size(), unit + 6));
}

TEST(GraphCrosshair, ReadsTheNearestPointOfTheCurveUnderTheMouse)
{
    struct Case {
        double mouseX;
        const char* readout;
    };
    // The x is the mouse's own, the value that of the nearest curve point, not an interpolated
    // one: at 13 the point at 16 is 3 away and the one at 8 is 5 away, so 300 is read, where a
    // line between them would give 262.5.
    const std::array<Case, 4> cases{{
        {0, "x 0 px   value 100"},
        {3, "x 3 px   value 100"},
        {13, "x 13 px   value 300"},
        {24, "x 24 px   value 400"},
    }};
    LineGraph line;
    // Declared after the graph it is attached to, and so destroyed before it.
    GraphCrosshair crosshair(line.graph, {});
    for (const Case& c : cases) {
        MoveTo(line.graph, At(line.graph, c.mouseX));
        EXPECT_EQ(ReadoutAfterDraw(line.graph, crosshair), c.readout) << "mouse at " << c.mouseX;
    }

    // Sent by hand, because moving a simulated mouse over one widget never leaves it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&line.graph, &leave);
    EXPECT_EQ(ReadoutAfterDraw(line.graph, crosshair), "") << "nothing to read once the mouse has left";
}

TEST(GraphCrosshair, TwoClicksMeasureADistanceAndARightClickForgetsIt)
{
    LineGraph line;
    CursorGraph& graph = line.graph;
    GraphCrosshair::Options options;
    // Clicks leave marks only with this option on; the test above runs with the default options.
    options.measures = true;
    GraphCrosshair crosshair(graph, options);

    QTest::mouseClick(&graph, Qt::LeftButton, {}, At(graph, 8));
    EXPECT_EQ(crosshair.pointA(), 8.0);
    QTest::mouseClick(&graph, Qt::LeftButton, {}, At(graph, 24));
    // The first line of the readout follows the mouse to 16, while the second keeps to the marks:
    // 24 - 8 gives 16, and the curve's 400 at 24 less its 200 at 8 gives 200.
    MoveTo(graph, At(graph, 16));
    EXPECT_EQ(ReadoutAfterDraw(graph, crosshair),
              "x 16 px   value 300\nA 8 px   B 24 px   \u0394x 16 px   \u0394value 200");

    QTest::mouseClick(&graph, Qt::LeftButton, {}, At(graph, 4));
    // No curve point lies at 4, yet the mark is exactly 4.0: marks keep the x of the click and do
    // not jump to the nearest point.
    EXPECT_EQ(crosshair.pointA(), 4.0) << "a third click starts again";
    EXPECT_FALSE(crosshair.pointB());

    // Only A is set at this moment, so a release taken for a click would show up as B.
    Drag(graph, At(graph, 10), At(graph, 20));
    EXPECT_FALSE(crosshair.pointB()) << "a drag marks no point";

    QTest::mouseClick(&graph, Qt::RightButton, {}, At(graph, 12));
    EXPECT_FALSE(crosshair.pointA());
}

TEST(XAxisZoom, WheelAndDragStayInsideTheScaledRangeUntilResetOrRescaled)
{
    LineGraph line;
    CursorGraph& graph = line.graph;
    // Replaces the fixture's 0 to 24. The curve still ends at 24, which does not matter, as only
    // axis ranges are checked. The grab that follows lays the axes out again, so that At places
    // 1024 by the new scale.
    graph.SetAxisScalingMode(GraphAxis::X, 1, 2048);
    graph.grab();
    XAxisZoom zoom(graph);
    QSignalSpy zoomed(&zoom, &XAxisZoom::zoomedChanged);
    // A pixel, not a value: it stays halfway across the plot however far the axis is zoomed, and
    // serves for every turn of the wheel below.
    const QPoint middle = At(graph, 1024);

    Wheel(graph, middle, 2);
    auto [lower, upper] = graph.axisRange(GraphAxis::X);
    EXPECT_GT(lower, 1.0);
    EXPECT_LT(upper, 2048.0);
    EXPECT_TRUE(zoom.zoomed());
    // Two notches in one wheel event change the state from whole to zoomed once, so one signal is
    // expected.
    ASSERT_EQ(zoomed.count(), 1);

    Wheel(graph, middle, 200);
    std::tie(lower, upper) = graph.axisRange(GraphAxis::X);
    EXPECT_NEAR(upper - lower, XAxisZoom::kNarrowest, 1e-6) << "zoom stops at a few samples";

    // More notches out than the 202 turned in so far, so the range would grow past the scale if
    // nothing stopped it.
    Wheel(graph, middle, -400);
    EXPECT_EQ(graph.axisRange(GraphAxis::X), std::make_pair(1.0, 2048.0)) << "zooming out stops at the whole line";
    EXPECT_FALSE(zoom.zoomed());

    Wheel(graph, middle, 3);
    // Lays out the zoomed axis, without which At would turn its ends into pixels by the old range.
    graph.grab();
    const double width = graph.axisRange(GraphAxis::X).second - graph.axisRange(GraphAxis::X).first;
    // Pulling the left end of the view to the right end asks for values a whole view further down,
    // past the start at 1. The range has to stop there without being squeezed, which the two
    // checks below tell apart.
    Drag(graph, At(graph, graph.axisRange(GraphAxis::X).first), At(graph, graph.axisRange(GraphAxis::X).second));
    std::tie(lower, upper) = graph.axisRange(GraphAxis::X);
    EXPECT_DOUBLE_EQ(lower, 1.0) << "dragging stops at the start of the line";
    EXPECT_NEAR(upper - lower, width, 1e-6) << "and keeps the zoom";

    zoom.Reset();
    EXPECT_EQ(graph.axisRange(GraphAxis::X), std::make_pair(1.0, 2048.0));
    // Zoomed in again first, so that the new scale has a zoom to discard.
    Wheel(graph, middle, 3);
    graph.SetAxisScalingMode(GraphAxis::X, 1, 1024);
    EXPECT_EQ(graph.axisRange(GraphAxis::X), std::make_pair(1.0, 1024.0)) << "a new scale shows all of it";
    EXPECT_FALSE(zoom.zoomed());
}

using GraphTools = ProgramTest;

TEST_F(GraphTools, BarGraphReadoutNamesTheMarksUnderTheMouse)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    m.GRAPHBar->resize(800, 120);
    // Width mode: bands around both edges of an object of the target width, apart from the red bars.
    p().params.eMode = 2;
    // No measurement runs here, so the values have to fit together by hand: edges at 500 and 1500
    // make the width 1000, which is 200 from the target of 800 and well outside the tolerance of
    // 40.
    p().measurement.Ledge = 500;
    p().measurement.Redge = 1500;
    p().measurement.edcnt = 2;
    p().measurement.Mvalue = 1000;
    p().measurement.tVal = 800;
    p().measurement.tol = 40;
    DisplayContext display = DisplayOf(p());
    // Draws the bar graph from the values just set, and the grab below lays out its axis before At
    // is used on it.
    PlotVIDEOBarGraph(display);
    m.GRAPHBar->grab();
    const auto* crosshair = m.GRAPHBar->findChild<GraphCrosshair*>();
    ASSERT_NE(crosshair, nullptr);

    // Laid out from the same values as the drawing, so the mouse is aimed at the marks wherever
    // the layout puts them.
    const BarGraphLayout layout = LayOutBarGraph(p().measurement, p().params.eMode, p().sensor);
    ASSERT_FALSE(layout.redBars.empty());
    ASSERT_FALSE(layout.bands.empty());
    const Span bar = layout.redBars.front();
    const Span band = layout.bands.front();
    struct Case {
        double x;
        std::string marks;
    };
    // The middle of a bar, the middle of a band, and the middle of the gap between them. The last
    // holds only while the first bar lies to the left of the first band.
    const std::array<Case, 3> cases{{
        {(bar.from + bar.to) / 2.0, "outside the edges"},
        {(band.from + band.to) / 2.0, "tolerance band"},
        {(bar.to + band.from) / 2.0, ""},
    }};
    for (const Case& c : cases) {
        MoveTo(*m.GRAPHBar, At(*m.GRAPHBar, c.x));
        EXPECT_EQ(MarksOf(ReadoutAfterDraw(*m.GRAPHBar, *crosshair)), c.marks) << "at " << c.x;
    }
}

TEST_F(GraphTools, FullLineButtonIsOfferedOnlyWhileTheVideoGraphIsZoomed)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    m.GRAPHVideo->resize(800, 400);
    // Lays out the plot area, whose centre is where the wheel is turned.
    m.GRAPHVideo->grab();
    EXPECT_FALSE(m.BTNVideoFullRange->isEnabled());

    Wheel(*m.GRAPHVideo, m.GRAPHVideo->axisRect()->center(), 2);
    // Asserted, because a click on a disabled button does nothing and the checks below would then
    // fail for the wrong reason.
    ASSERT_TRUE(m.BTNVideoFullRange->isEnabled());
    Click(m.BTNVideoFullRange);
    // scaledRange is the whole scale the axis was given, axisRange the part of it in view.
    EXPECT_EQ(m.GRAPHVideo->axisRange(GraphAxis::X), m.GRAPHVideo->scaledRange(GraphAxis::X));
    EXPECT_FALSE(m.BTNVideoFullRange->isEnabled());
}

}  // namespace
}  // namespace tarnov::testing
