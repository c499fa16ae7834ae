// SPDX-License-Identifier: GPL-3.0-or-later
// A graph with three cursors, filled rectangles, XY curves and manual axes,
// on QCustomPlot. Redraws are queued: every change updates the data at once
// and the plot is drawn when the widget is next painted.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/graph/queued_plot.h"

namespace tarnov::platform {

enum class GraphAxis { X, LeftY };

class CursorGraph : public QueuedPlot {
    Q_OBJECT
public:
    explicit CursorGraph(QWidget* parent = nullptr);

    static constexpr int kCursorCount = 3;

    // Manual scaling from min to max. An empty or inverted range is widened
    // to a usable one rather than collapsing the axis.
    void SetAxisScalingMode(GraphAxis axis, double min, double max);
    // The range shown now; the x axis may be zoomed into the scaled range.
    std::pair<double, double> axisRange(GraphAxis axis) const;
    // The range last set by SetAxisScalingMode, whatever zoom shows.
    std::pair<double, double> scaledRange(GraphAxis axis) const;

    // Removes every curve and rectangle; refresh repaints at once instead of queueing.
    void DeleteGraphPlot(bool refresh);

    // A filled rectangle in axis units, kept until deleted. Corners in any order.
    void PlotRectangle(double x1, double y1, double x2, double y2, QRgb lineColour, QRgb fillColour);

    // A curve through the points (x[i], y[i]), drawn in order of x; both spans
    // have the same length (extra points of the longer one are ignored).
    void PlotXY(std::span<const double> x, std::span<const std::uint16_t> y, QRgb colour);

    // Cursor 1 to 3: a vertical line at x with a marker at (x, y), shown
    // from the first time it is placed; other cursor numbers are ignored.
    void SetGraphCursor(int cursor, double x, double y);
    QPointF cursorPosition(int cursor) const;
    void setCursorColour(int cursor, QRgb colour);
    QRgb cursorColour(int cursor) const;  // 0 for no such cursor

    // What is plotted now, for readouts and tests. Colours are 0x00RRGGBB.
    struct Rectangle {
        QRectF area;  // normalised: left <= right, top <= bottom in axis units (top = lower y)
        QRgb line;
        QRgb fill;
    };
    std::vector<Rectangle> rectangles() const;
    int curveCount() const;
    std::vector<QPointF> curvePoints(int index) const;
    QRgb curveColour(int index) const;
    // The point of a curve whose x lies nearest to x; none for no such curve or an empty one.
    std::optional<QPointF> nearestCurvePoint(int index, double x) const;

private:
    struct Cursor {
        QCPItemStraightLine* line = nullptr;
        QCPItemTracer* marker = nullptr;
        QPointF position;
    };

    void createCursors();
    QCPItemRect* nextRectangle();
    QCPGraph* nextCurve();
    QCPAxis& axisOf(GraphAxis axis) const;

    // Curves and rectangles are kept for reuse: the live modes redraw many
    // times a second, and only the first ...InUse_ of each are shown.
    std::vector<QCPItemRect*> rectangles_;
    std::size_t rectanglesInUse_ = 0;
    std::vector<QCPGraph*> curves_;
    std::size_t curvesInUse_ = 0;
    std::array<Cursor, kCursorCount> cursors_{};
    std::array<QCPRange, 2> scaled_{QCPRange(0.0, 1.0), QCPRange(0.0, 1.0)};  // x, left y
};

}  // namespace tarnov::platform
