// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/cursor_graph.h"

#include "platform/graph/plot_style.h"

#include <algorithm>

namespace tarnov::platform {
namespace {

// Rectangles lie under the curves, cursors over everything plotted.
const QString kRectangleLayer = QStringLiteral("rectangles");
const QString kCursorLayer = QStringLiteral("cursors");

// Blue stands apart from the red and green the program fills with; the
// evaluation window's cursors are dashed slate so they do not compete with it.
constexpr QRgb kPositionCursorColour = 0x0000FF;
constexpr QRgb kWindowCursorColour = 0x405070;
constexpr double kMarkerSize = 9.0;

// Cursor numbers start at 1 but cursors_ is indexed from 0, so the public cursor methods check
// here before they use cursor - 1.
bool IsCursor(int cursor)
{
    return cursor >= 1 && cursor <= CursorGraph::kCursorCount;
}

}  // namespace

CursorGraph::CursorGraph(QWidget* parent) : QueuedPlot(parent)
{
    ApplyPlotStyle(*this);
    // The two layers go directly below and above "main", where the curves are drawn. They must
    // exist before createCursors, which assigns its items to the cursor layer by name.
    addLayer(kRectangleLayer, layer(QStringLiteral("main")), limBelow);
    addLayer(kCursorLayer, layer(QStringLiteral("main")), limAbove);
    // The same 0 to 1 that scaled_ starts with, so axisRange and scaledRange agree before the
    // first SetAxisScalingMode.
    xAxis->setRange(0.0, 1.0);
    yAxis->setRange(0.0, 1.0);
    createCursors();
}

void CursorGraph::createCursors()
{
    for (int index = 0; index < kCursorCount; ++index) {
        Cursor& cursor = cursors_[index];
        // Black is only a start: setCursorColour at the end of the loop puts in the real colour
        // and keeps the line style chosen here.
        QPen pen(Qt::black);
        pen.setStyle(index == 0 ? Qt::SolidLine : Qt::DashLine);
        cursor.line = NewVerticalLine(*this, pen, kCursorLayer);

        // The plot owns the items created on it and deletes them, so the pointers in cursors_ must
        // not be deleted here.
        cursor.marker = new QCPItemTracer(this);
        cursor.marker->setLayer(kCursorLayer);
        cursor.marker->setStyle(QCPItemTracer::tsCircle);
        cursor.marker->setSize(kMarkerSize);
        cursor.marker->position->setCoords(0.0, 0.0);
        // Hidden until placed (the line too), so a graph that uses no cursors shows none.
        cursor.marker->setVisible(false);

        setCursorColour(index + 1, index == 0 ? kPositionCursorColour : kWindowCursorColour);
    }
}

QCPAxis& CursorGraph::axisOf(GraphAxis axis) const
{
    return axis == GraphAxis::X ? *xAxis : *yAxis;
}

void CursorGraph::SetAxisScalingMode(GraphAxis axis, double min, double max)
{
    // Kept before the axis changes: whoever follows the axis sees the new scale.
    const QCPRange range = UsableRange(min, max);
    scaled_[axis == GraphAxis::X ? 0 : 1] = range;
    axisOf(axis).setRange(range);
    queueReplot();
}

std::pair<double, double> CursorGraph::axisRange(GraphAxis axis) const
{
    const QCPRange range = axisOf(axis).range();
    return {range.lower, range.upper};
}

std::pair<double, double> CursorGraph::scaledRange(GraphAxis axis) const
{
    const QCPRange& range = scaled_[axis == GraphAxis::X ? 0 : 1];
    return {range.lower, range.upper};
}

// Hides the items and resets the counts; the objects stay in their vectors for the next plot. A
// hidden curve keeps its old points, but the reading methods cannot reach them because they check
// the index against curvesInUse_. The cursors are left as they are.
void CursorGraph::DeleteGraphPlot(bool refresh)
{
    for (std::size_t i = 0; i < curvesInUse_; ++i)
        curves_[i]->setVisible(false);
    for (std::size_t i = 0; i < rectanglesInUse_; ++i)
        rectangles_[i]->setVisible(false);
    curvesInUse_ = 0;
    rectanglesInUse_ = 0;
    if (refresh)
        replotNow();
    else
        queueReplot();
}

// Hands out the next pooled rectangle and creates one only when all are in use. After three
// rectangles and a DeleteGraphPlot, the next three calls reuse them and the fourth creates a new
// one. A reused rectangle still has its old corners and colours, so the caller must set them all.
QCPItemRect* CursorGraph::nextRectangle()
{
    if (rectanglesInUse_ == rectangles_.size()) {
        auto* rectangle = new QCPItemRect(this);
        rectangle->setLayer(kRectangleLayer);
        rectangle->setAntialiased(false);
        rectangles_.push_back(rectangle);
    }
    QCPItemRect* rectangle = rectangles_[rectanglesInUse_++];
    rectangle->setVisible(true);
    return rectangle;
}

void CursorGraph::PlotRectangle(double x1, double y1, double x2, double y2, QRgb lineColour, QRgb fillColour)
{
    QCPItemRect* rectangle = nextRectangle();
    // The y axis grows upwards, so the top left corner takes the larger y. Corners (4, 1) and (2,
    // 5) give topLeft (2, 5) and bottomRight (4, 1).
    rectangle->topLeft->setCoords(std::min(x1, x2), std::max(y1, y2));
    rectangle->bottomRight->setCoords(std::max(x1, x2), std::min(y1, y2));
    rectangle->setPen(PenOf(lineColour));
    rectangle->setBrush(QBrush(QColor::fromRgb(fillColour)));
    queueReplot();
}

// Pools curves in the same way as nextRectangle. The index the reading methods take is therefore
// the order of plotting since the last DeleteGraphPlot, with 0 for the first curve.
QCPGraph* CursorGraph::nextCurve()
{
    if (curvesInUse_ == curves_.size())
        curves_.push_back(addGraph());
    QCPGraph* curve = curves_[curvesInUse_++];
    curve->setVisible(true);
    return curve;
}

void CursorGraph::PlotXY(std::span<const double> x, std::span<const std::uint16_t> y, QRgb colour)
{
    const std::size_t count = std::min(x.size(), y.size());
    QVector<QCPGraphData> points(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        points[static_cast<qsizetype>(i)] = QCPGraphData(x[i], y[i]);

    QCPGraph* curve = nextCurve();
    // Replaces whatever a reused curve held and sorts the points by x. The search in
    // nearestCurvePoint depends on that order.
    curve->data()->set(points);
    curve->setPen(PenOf(colour));
    queueReplot();
}

void CursorGraph::SetGraphCursor(int cursor, double x, double y)
{
    if (!IsCursor(cursor))
        return;
    Cursor& target = cursors_[cursor - 1];
    target.position = QPointF(x, y);
    PlaceVerticalLine(*target.line, x);
    // The tracer is attached to no curve, so it stays at these coordinates even if y is off the
    // plotted data.
    target.marker->position->setCoords(x, y);
    target.marker->setVisible(true);
    queueReplot();
}

// An unknown cursor number gives (0, 0), the same as a cursor that has not been placed yet.
QPointF CursorGraph::cursorPosition(int cursor) const
{
    return IsCursor(cursor) ? cursors_[cursor - 1].position : QPointF();
}

void CursorGraph::setCursorColour(int cursor, QRgb colour)
{
    if (!IsCursor(cursor))
        return;
    Cursor& target = cursors_[cursor - 1];
    // Changing a copy of the line's own pen keeps its solid or dashed style.
    QPen pen = target.line->pen();
    pen.setColor(QColor::fromRgb(colour));
    target.line->setPen(pen);
    target.marker->setPen(PenOf(colour));
    target.marker->setBrush(QBrush(QColor::fromRgb(colour)));
    queueReplot();
}

// The line's pen is the only record of the colour. The 0 for an unknown cursor is also the value
// of black.
QRgb CursorGraph::cursorColour(int cursor) const
{
    return IsCursor(cursor) ? RgbOf(cursors_[cursor - 1].line->pen().color()) : 0;
}

std::vector<CursorGraph::Rectangle> CursorGraph::rectangles() const
{
    std::vector<Rectangle> shown;
    shown.reserve(rectanglesInUse_);
    for (std::size_t i = 0; i < rectanglesInUse_; ++i) {
        const QCPItemRect& item = *rectangles_[i];
        const QPointF upperLeft = item.topLeft->coords();
        const QPointF lowerRight = item.bottomRight->coords();
        // QRectF expects its top to be the smaller number, so the two y values are swapped. An
        // item from (2, 5) to (4, 1) becomes the area from (2, 1) to (4, 5), with a positive
        // height.
        const QRectF area(QPointF(upperLeft.x(), lowerRight.y()), QPointF(lowerRight.x(), upperLeft.y()));
        shown.push_back({area, RgbOf(item.pen().color()), RgbOf(item.brush().color())});
    }
    return shown;
}

int CursorGraph::curveCount() const
{
    return static_cast<int>(curvesInUse_);
}

// The points come back in order of x, which need not be the order in which PlotXY received them.
std::vector<QPointF> CursorGraph::curvePoints(int index) const
{
    if (index < 0 || index >= curveCount())
        return {};
    std::vector<QPointF> points;
    const QCPGraphDataContainer& data = *curves_[static_cast<std::size_t>(index)]->data();
    points.reserve(static_cast<std::size_t>(data.size()));
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        points.emplace_back(it->key, it->value);
    return points;
}

QRgb CursorGraph::curveColour(int index) const
{
    if (index < 0 || index >= curveCount())
        return 0;
    return RgbOf(curves_[static_cast<std::size_t>(index)]->pen().color());
}

std::optional<QPointF> CursorGraph::nearestCurvePoint(int index, double x) const
{
    if (index < 0 || index >= curveCount())
        return std::nullopt;
    const QCPGraphDataContainer& data = *curves_[static_cast<std::size_t>(index)]->data();
    if (data.isEmpty())
        return std::nullopt;
    // The first point at or right of x, or the one left of it if that lies nearer.
    auto nearest = data.findBegin(x, false);
    // x lies beyond the last point. Stepping back is valid because an empty curve has already
    // returned.
    if (nearest == data.constEnd())
        --nearest;
    // With points at 10, 20 and 30, x = 14 finds 20 first and steps back to 10, as 4 is less than
    // 6. At x = 15 the distances are equal and the right-hand point, 20, stays. The test for the
    // first point keeps nearest - 1 inside the data.
    if (nearest != data.constBegin() && x - (nearest - 1)->key < nearest->key - x)
        --nearest;
    return QPointF(nearest->key, nearest->value);
}

}  // namespace tarnov::platform
