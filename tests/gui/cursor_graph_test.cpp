// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/cursor_graph.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tarnov::platform {
namespace {

// These values have alpha 0, so pixels read from an image must be masked with RGB_MASK before they
// are compared.
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGrey = 0xA0A0A0;

// Gives the visible items of one type in the plot's item order. Skipping hidden ones matters
// because a cursor that was not yet placed, or a deleted shape that is kept hidden, must not count
// as drawn.
template <typename Item>
std::vector<Item*> ItemsOf(const QCustomPlot& plot)
{
    std::vector<Item*> found;
    for (int i = 0; i < plot.itemCount(); ++i)
        if (auto* item = qobject_cast<Item*>(plot.item(i)); item && item->visible())
            found.push_back(item);
    return found;
}

TEST(CursorGraph, RectanglesAreNormalisedWhateverTheCornerOrder)
{
    struct Case {
        double x1, y1, x2, y2;
    };
    // The tolerance band from -20 to 40 in all four corner orders.
    const std::array<Case, 4> cases{{
        {-20, 0, 40, 0.25},
        {40, 0.25, -20, 0},
        {40, 0, -20, 0.25},
        {-20, 0.25, 40, 0},
    }};
    CursorGraph graph;
    for (const Case& c : cases)
        graph.PlotRectangle(c.x1, c.y1, c.x2, c.y2, kGreen, kGrey);

    // Each corner order has to give the same area, with the smaller x and y first: (40, 0.25) and
    // (-20, 0) become -20..40 by 0..0.25.
    const auto shown = graph.rectangles();
    ASSERT_EQ(shown.size(), cases.size());
    for (const auto& rectangle : shown) {
        EXPECT_EQ(rectangle.area, QRectF(QPointF(-20, 0), QPointF(40, 0.25)));
        EXPECT_EQ(rectangle.line, kGreen);
        EXPECT_EQ(rectangle.fill, kGrey);
    }
}

TEST(CursorGraph, RectanglesStayUntilDeletedAndOnlyNewOnesFollow)
{
    CursorGraph graph;
    graph.PlotRectangle(0, 0, 4096, 1, kGrey, kGrey);
    graph.PlotRectangle(492, 0, 532, 0.25, kGreen, kGreen);
    // Changing an axis or moving a cursor must not drop rectangles; only DeleteGraphPlot does.
    graph.SetAxisScalingMode(GraphAxis::X, 1, 2048);
    graph.SetGraphCursor(1, 100, 0.75);
    EXPECT_EQ(graph.rectangles().size(), 2U);

    graph.DeleteGraphPlot(false);
    EXPECT_TRUE(graph.rectangles().empty());
    // rectangles() reports what the graph has on record, while this looks at the plot's own items.
    // Both must be empty, or a rectangle could stay on screen after its record is gone.
    EXPECT_TRUE(ItemsOf<QCPItemRect>(graph).empty()) << "a deleted rectangle is still drawn";

    graph.PlotRectangle(10, 0.25, 1, 1, kRed, kRed);
    const auto shown = graph.rectangles();
    ASSERT_EQ(shown.size(), 1U);
    // Only x is swapped here: 10 and 1 become 1..10, while 0.25..1 was already in order.
    EXPECT_EQ(shown[0].area, QRectF(QPointF(1, 0.25), QPointF(10, 1)));
    EXPECT_EQ(shown[0].fill, kRed);
    EXPECT_EQ(ItemsOf<QCPItemRect>(graph).size(), 1U);
}

TEST(CursorGraph, CurvesKeepTheirPointsAndColour)
{
    CursorGraph graph;
    const std::vector<double> x{1, 5, 9, 13};
    // Includes 65535, the largest 16-bit value, which would turn into -1 if the samples were taken
    // as signed.
    const std::vector<std::uint16_t> video{0, 1023, 65535, 7};
    const std::vector<std::uint16_t> threshold(4, 512);
    graph.PlotXY(x, video, kRed);
    graph.PlotXY(x, threshold, 0x008000);

    ASSERT_EQ(graph.curveCount(), 2);
    EXPECT_EQ(graph.curvePoints(0), (std::vector<QPointF>{{1, 0}, {5, 1023}, {9, 65535}, {13, 7}}));
    EXPECT_EQ(graph.curvePoints(1), (std::vector<QPointF>{{1, 512}, {5, 512}, {9, 512}, {13, 512}}));
    EXPECT_EQ(graph.curveColour(0), kRed);
    EXPECT_EQ(graph.curveColour(1), 0x008000U);
    // Index 2 is one past the last curve and gives an empty list, not an error.
    EXPECT_TRUE(graph.curvePoints(2).empty());

    // A redraw after deleting shows only the new curve, with its own points.
    graph.DeleteGraphPlot(true);
    EXPECT_EQ(graph.curveCount(), 0);
    const std::vector<double> x2{2, 3};
    const std::vector<std::uint16_t> y2{20, 30};
    graph.PlotXY(x2, y2, 0x0000FF);
    ASSERT_EQ(graph.curveCount(), 1);
    EXPECT_EQ(graph.curvePoints(0), (std::vector<QPointF>{{2, 20}, {3, 30}}));
    EXPECT_EQ(graph.curveColour(0), 0x0000FFU);
    int drawn = 0;
    // Counts the visible graphs in QCustomPlot itself, since curveCount() would not reveal an old
    // graph that is still drawn.
    for (int i = 0; i < graph.graphCount(); ++i)
        drawn += graph.graph(i)->visible() ? 1 : 0;
    EXPECT_EQ(drawn, 1) << "a deleted curve is still drawn";
}

TEST(CursorGraph, CursorsMoveTheirLineAndMarkerAndSurviveDeletion)
{
    CursorGraph graph;
    EXPECT_TRUE(ItemsOf<QCPItemTracer>(graph).empty()) << "a cursor shows before it is placed";
    graph.SetGraphCursor(1, 512, 1.0);
    graph.SetGraphCursor(2, 1, 0.75);
    graph.SetGraphCursor(3, 1024, 0.75);
    // Cursors are numbered from 1 to 3. Other numbers must be ignored; if one were mapped to a
    // real cursor, x = 77 would appear in the positions checked below.
    for (const int outOfRange : {0, 4, -1})
        graph.SetGraphCursor(outOfRange, 77, 0.5);
    graph.setCursorColour(7, kRed);
    graph.PlotRectangle(0, 0, 10, 1, kGrey, kGrey);
    // Deletes curves and rectangles but no cursors, whose positions and items are checked
    // afterwards.
    graph.DeleteGraphPlot(true);

    EXPECT_EQ(graph.cursorPosition(1), QPointF(512, 1.0));
    EXPECT_EQ(graph.cursorPosition(2), QPointF(1, 0.75));
    EXPECT_EQ(graph.cursorPosition(3), QPointF(1024, 0.75));

    std::vector<QPointF> markers;
    for (const auto* marker : ItemsOf<QCPItemTracer>(graph))
        markers.push_back(marker->position->coords());
    // The markers are expected in cursor order, which relies on the items having been added to the
    // plot in that order.
    EXPECT_EQ(markers, (std::vector<QPointF>{{512, 1.0}, {1, 0.75}, {1024, 0.75}}));
    std::vector<double> lines;
    for (const auto* line : ItemsOf<QCPItemStraightLine>(graph)) {
        // A straight line item runs without end through its two points, so equal x values make it
        // vertical.
        EXPECT_EQ(line->point1->coords().x(), line->point2->coords().x()) << "cursor line not vertical";
        lines.push_back(line->point1->coords().x());
    }
    EXPECT_EQ(lines, (std::vector<double>{512, 1, 1024}));
}

TEST(CursorGraph, CursorsLieAboveRectanglesAndCurvesAboveRectangles)
{
    CursorGraph graph;
    graph.PlotRectangle(0, 0, 1, 1, kGrey, kGrey);
    const std::vector<double> x{0, 1};
    const std::vector<std::uint16_t> y{0, 1};
    graph.PlotXY(x, y, kRed);
    for (int cursor = 1; cursor <= CursorGraph::kCursorCount; ++cursor)
        graph.SetGraphCursor(cursor, 0.5, 0.5);

    // QCustomPlot draws layers by rising index, so a higher index lies on top. The expected order
    // is rectangles, then curves, then cursors.
    const int curveLayer = graph.graph(0)->layer()->index();
    EXPECT_LT(ItemsOf<QCPItemRect>(graph).front()->layer()->index(), curveLayer);
    const auto markers = ItemsOf<QCPItemTracer>(graph);
    const auto lines = ItemsOf<QCPItemStraightLine>(graph);
    // Three cursors with a marker and a line each. The check also keeps the loops below from
    // passing on empty lists.
    ASSERT_EQ(markers.size() + lines.size(), 6U);
    for (const auto* marker : markers)
        EXPECT_GT(marker->layer()->index(), curveLayer);
    for (const auto* line : lines)
        EXPECT_GT(line->layer()->index(), curveLayer);
}

TEST(CursorGraph, AxisRangesAreKeptOrWidenedWhenEmptyOrInverted)
{
    struct Case {
        double min, max, lower, upper;
    };
    // A range whose maximum is not above its minimum becomes one unit wide from the minimum: 10..5
    // gives 10..11, and -20..-20 gives -20..-19.
    const std::array<Case, 4> cases{{
        {1, 4096, 1, 4096},
        {0, 0, 0, 1},      // a sensor without an ADC range
        {10, 5, 10, 11},   // inverted
        {-20, -20, -20, -19},
    }};
    for (const GraphAxis axis : {GraphAxis::X, GraphAxis::LeftY}) {
        for (const Case& c : cases) {
            // A new graph for each case, so no range is left over from the case before.
            CursorGraph graph;
            graph.SetAxisScalingMode(axis, c.min, c.max);
            EXPECT_EQ(graph.axisRange(axis), std::make_pair(c.lower, c.upper)) << c.min << ".." << c.max;
            // The range must match both in the graph's own answer and on the QCustomPlot axis that
            // is drawn.
            const QCPAxis* shown = axis == GraphAxis::X ? graph.xAxis : graph.yAxis;
            EXPECT_EQ(shown->range().lower, c.lower);
            EXPECT_EQ(shown->range().upper, c.upper);
        }
    }
}

// One rendering check: the queued redraw really paints a rectangle, a deleted
// one is gone, and the measured-position cursor is drawn over the fill.
TEST(CursorGraph, RendersRectangleFillAndCursorOverIt)
{
    CursorGraph graph;
    graph.resize(400, 300);
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    graph.SetAxisScalingMode(GraphAxis::X, 0, 100);
    graph.SetAxisScalingMode(GraphAxis::LeftY, 0, 1);
    graph.PlotRectangle(10, 0.2, 30, 0.8, kRed, kRed);
    graph.DeleteGraphPlot(false);
    // Covers x 50..80 and y 0.2..0.8, given from the right corner to the left. The cursor at 72
    // crosses it, the probe at 65 lies clear of the cursor, and the probe at 20 falls inside the
    // deleted rectangle's 10..30.
    graph.PlotRectangle(80, 0.8, 50, 0.2, kGreen, kGreen);
    graph.SetGraphCursor(1, 72, 0.9);
    graph.setCursorColour(1, 0x000080);
    // Lets the queued redraw run before the picture is taken.
    QApplication::processEvents();

    const QImage image = graph.grab().toImage();
    auto pixelAt = [&](double x, double y) {
        const int px = static_cast<int>(graph.xAxis->coordToPixel(x));
        const int py = static_cast<int>(graph.yAxis->coordToPixel(y));
        return image.pixel(px, py) & RGB_MASK;
    };
    EXPECT_EQ(pixelAt(65, 0.5), kGreen);
    EXPECT_NE(pixelAt(20, 0.5), kRed) << "a deleted rectangle was drawn";

    const int cursorX = static_cast<int>(graph.xAxis->coordToPixel(72));
    // y = 0.4 is inside the fill and far from the marker at 0.9, so only the cursor's line can
    // give its colour to this row.
    const int rowInFill = static_cast<int>(graph.yAxis->coordToPixel(0.4));
    bool cursorSeen = false;
    // Converting the coordinate to int can miss the line by a pixel, so the columns on both sides
    // are accepted too.
    for (int dx = -1; dx <= 1; ++dx)
        cursorSeen |= (image.pixel(cursorX + dx, rowInFill) & RGB_MASK) == 0x000080U;
    EXPECT_TRUE(cursorSeen) << "cursor 1 hidden under the rectangle";
}

}  // namespace
}  // namespace tarnov::platform
