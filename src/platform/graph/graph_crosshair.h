// SPDX-License-Identifier: GPL-3.0-or-later
// A crosshair that follows the mouse over a CursorGraph: a vertical line at
// the mouse, a marker on the first curve's nearest point and a readout of x
// and the value there. Where measuring is on, two clicks mark the points A
// and B and the readout adds their distance; a right click forgets them.
// It only shows; the graph's data and axes are left alone.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;

namespace tarnov::platform {

class CursorGraph;

class GraphCrosshair : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString xUnit = QStringLiteral("px");
        bool measures = false;  // clicks mark A and B
        // What lies at x, for graphs without a curve; unset: the first curve's value.
        std::function<QString(double x)> describe;
        // More of what lies at x, after the value ("seq 12, 10:42:17.123"); "" for nothing.
        std::function<QString(double x)> annotate;
    };

    // Lives as long as graph (it is the crosshair's parent).
    GraphCrosshair(CursorGraph& graph, Options options);

    // x under the mouse; none while the mouse is not over the plot area.
    std::optional<double> position() const { return mouseX_; }
    std::optional<double> pointA() const { return pointA_; }
    std::optional<double> pointB() const { return pointB_; }
    // The readout's text as it was last drawn; "" while it is hidden.
    QString readout() const;

    void ForgetPoints();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Mark {
        QCPItemStraightLine* line = nullptr;
        QCPItemText* label = nullptr;
    };

    Mark makeMark(const QString& name);
    void onMove(const QPoint& at);
    void onRelease(const QPoint& at, Qt::MouseButton button);
    void markPoint(double x);
    std::optional<double> xInPlot(const QPoint& at) const;
    // The first curve's point nearest to x; none where a describer speaks instead.
    std::optional<QPointF> curvePointAt(double x) const;
    QString valueText(double x, const std::optional<QPointF>& point) const;
    QString measurement() const;
    void refresh();  // brings the items in line with the mouse and the data

    CursorGraph& graph_;
    Options options_;
    QCPItemStraightLine* line_ = nullptr;
    QCPItemTracer* marker_ = nullptr;
    QCPItemText* readout_ = nullptr;
    Mark markA_;
    Mark markB_;
    std::optional<double> mouseX_;
    std::optional<double> pointA_;
    std::optional<double> pointB_;
    QPoint pressedAt_;
};

}  // namespace tarnov::platform
