// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/graph_crosshair.h"

#include <QHelpEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "platform/graph/cursor_graph.h"
#include "platform/graph/plot_style.h"

namespace tarnov::platform {
namespace {

// Draws a crosshair, up to two measuring points and a text readout over a CursorGraph. Mouse
// events reach it through an event filter and merely update the stored mouse position and points,
// then queue a redraw. Just before the plot is drawn, refresh turns that state into item positions
// and text, so the items are not moved anywhere else. Positions are whole x values, except at the
// ends of the shown range.
const QString kCrosshairLayer = QStringLiteral("crosshair");

constexpr QRgb kCrosshairColour = 0x606060;
constexpr QRgb kPointColour = 0x8000C0;  // apart from the red, green and blue of the data
constexpr int kClickSlack = 4;  // pixels a click may move and stay a click, not a drag
constexpr int kReadoutPointSize = 9;

QString Number(double value)
{
    return QString::number(std::lround(value));
}

// Starts hidden, as there is nothing to show until refresh places it. The plot owns its items, so
// nothing here deletes them.
QCPItemText* Label(CursorGraph& graph)
{
    auto* label = new QCPItemText(&graph);
    label->setLayer(kCrosshairLayer);
    QFont font = graph.font();
    font.setPointSize(kReadoutPointSize);
    label->setFont(font);
    label->setVisible(false);
    return label;
}

}  // namespace

GraphCrosshair::GraphCrosshair(CursorGraph& graph, Options options)
    : QObject(&graph), graph_(graph), options_(std::move(options))
{
    // Placed above the topmost layer so that the crosshair covers the curves. The layer has to
    // exist before the items below are assigned to it by name.
    graph.addLayer(kCrosshairLayer, graph.layer(graph.layerCount() - 1), QCustomPlot::limAbove);
    line_ = NewVerticalLine(graph, PenOf(kCrosshairColour), kCrosshairLayer);
    marker_ = new QCPItemTracer(&graph);
    marker_->setLayer(kCrosshairLayer);
    marker_->setStyle(QCPItemTracer::tsCircle);
    marker_->setSize(7.0);
    marker_->setPen(PenOf(kCrosshairColour));
    marker_->setVisible(false);

    // Top right inside the plot area, on a white ground so it reads over the curves.
    readout_ = Label(graph);
    // Coordinates are now fractions of the plot area, from 0,0 at its top left to 1,1 at its
    // bottom right, so zooming does not move the readout.
    readout_->position->setType(QCPItemPosition::ptAxisRectRatio);
    readout_->position->setCoords(0.995, 0.01);
    readout_->setPositionAlignment(Qt::AlignTop | Qt::AlignRight);
    readout_->setTextAlignment(Qt::AlignLeft);
    readout_->setPadding(QMargins(5, 3, 5, 3));
    readout_->setBrush(QBrush(QColor(255, 255, 255, 230)));
    readout_->setPen(PenOf(kCrosshairColour));

    markA_ = makeMark(QStringLiteral("A"));
    markB_ = makeMark(QStringLiteral("B"));

    // Without tracking, move events arrive only while a button is held.
    graph.setMouseTracking(true);
    graph.installEventFilter(this);
    connect(&graph, &QueuedPlot::aboutToDraw, this, &GraphCrosshair::refresh);
}

GraphCrosshair::Mark GraphCrosshair::makeMark(const QString& name)
{
    Mark mark{NewVerticalLine(graph_, PenOf(kPointColour), kCrosshairLayer), Label(graph_)};
    mark.label->setText(name);
    mark.label->setColor(QColor::fromRgb(kPointColour));
    // At the foot of the plot area: the readout takes the top.
    mark.label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    mark.label->setPositionAlignment(Qt::AlignBottom | Qt::AlignLeft);
    mark.label->setPadding(QMargins(3, 1, 3, 1));
    return mark;
}

QString GraphCrosshair::readout() const
{
    return readout_->visible() ? readout_->text() : QString();
}

// The marks disappear at the next draw, when refresh finds both points unset.
void GraphCrosshair::ForgetPoints()
{
    pointA_.reset();
    pointB_.reset();
    graph_.queueReplot();
}

bool GraphCrosshair::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        onMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        mouseX_.reset();
        graph_.queueReplot();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // two quick clicks are two points, not one double click
        // Kept so that the release can tell a click from a drag.
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        onRelease(mouse->position().toPoint(), mouse->button());
        break;
    }
    case QEvent::ToolTip:
        // Over the plot area the readout says more than the tooltip, which would cover it.
        return xInPlot(static_cast<QHelpEvent*>(event)->pos()).has_value();
    default:
        break;
    }
    return false;  // the graph handles every event as well (drag, zoom)
}

void GraphCrosshair::onMove(const QPoint& at)
{
    // Unset outside the plot area, which hides the line and the marker at the next draw.
    mouseX_ = xInPlot(at);
    graph_.queueReplot();
}

void GraphCrosshair::onRelease(const QPoint& at, Qt::MouseButton button)
{
    // Clears the points wherever the button is released, even after a drag.
    if (button == Qt::RightButton) {
        ForgetPoints();
        return;
    }
    // The distance is the sum of both directions: 3 across and 1 down make 4, still a click; 3 and
    // 2 make 5, a drag.
    const bool click = (at - pressedAt_).manhattanLength() <= kClickSlack;
    if (button != Qt::LeftButton || !options_.measures || !click)
        return;
    if (const auto x = xInPlot(at))
        markPoint(*x);
}

void GraphCrosshair::markPoint(double x)
{
    // Clicks run A, B, then a new A: the third click starts a new measurement and drops the old B.
    if (!pointA_ || pointB_) {
        pointA_ = x;
        pointB_.reset();
    } else {
        pointB_ = x;
    }
    graph_.queueReplot();
}

std::optional<double> GraphCrosshair::xInPlot(const QPoint& at) const
{
    // The axis' upper end lies one pixel past the area's right() and bottom().
    if (!graph_.axisRect()->rect().adjusted(0, 0, 1, 1).contains(at))
        return std::nullopt;
    const QCPRange shown = graph_.xAxis->range();
    // Rounding can leave the shown range, so the clamp comes last: with 2.5 to 9.5 shown, 9.5 at
    // the right edge rounds to 10 and comes back as 9.5.
    return std::clamp(std::round(graph_.xAxis->pixelToCoord(at.x())), shown.lower, shown.upper);
}

// With options_.describe set there is no curve value, so neither the marker nor a value difference
// appears. Otherwise it is the point of curve 0 nearest to x.
std::optional<QPointF> GraphCrosshair::curvePointAt(double x) const
{
    return options_.describe ? std::nullopt : graph_.nearestCurvePoint(0, x);
}

QString GraphCrosshair::valueText(double x, const std::optional<QPointF>& point) const
{
    // describe replaces the whole text, whereas annotate adds to the curve's value, or stands
    // alone where there is none.
    if (options_.describe)
        return options_.describe(x);
    QString text = point ? QStringLiteral("value ") + Number(point->y()) : QString();
    if (const QString more = options_.annotate ? options_.annotate(x) : QString(); !more.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("   ")) + more;
    return text;
}

// Needs pointA_ to be set, which refresh checks before the call.
QString GraphCrosshair::measurement() const
{
    const QString a = QStringLiteral("A %1 %2").arg(Number(*pointA_), options_.xUnit);
    if (!pointB_)
        return a + QStringLiteral(" - click the second point");
    // The unit fills %2 in both places. Differences are B minus A: A at 10 and B at 25 give 15,
    // and the reverse order gives -15.
    QString text = a + QStringLiteral("   B %1 %2   \u0394x %3 %2")
                           .arg(Number(*pointB_), options_.xUnit, Number(*pointB_ - *pointA_));
    const auto valueA = curvePointAt(*pointA_);
    const auto valueB = curvePointAt(*pointB_);
    // Looked up at each draw, so the difference follows the curve as its data changes.
    if (valueA && valueB)
        text += QStringLiteral("   \u0394value ") + Number(valueB->y() - valueA->y());
    return text;
}

void GraphCrosshair::refresh()
{
    QStringList lines;
    if (mouseX_) {
        PlaceVerticalLine(*line_, *mouseX_);
        const auto point = curvePointAt(*mouseX_);
        const QString value = valueText(*mouseX_, point);
        lines << QStringLiteral("x %1 %2").arg(Number(*mouseX_), options_.xUnit) +
                     (value.isEmpty() ? QString() : QStringLiteral("   ") + value);
        // Without a point the marker keeps its old place, which does not show because it is hidden
        // below.
        if (point)
            marker_->position->setCoords(*point);
        marker_->setVisible(point.has_value());
    } else {
        marker_->setVisible(false);
    }
    line_->setVisible(mouseX_.has_value());

    // The marks go in as pointers, so the loop changes the members themselves; the points are
    // copies that are only read.
    for (auto [mark, x] : {std::pair{&markA_, pointA_}, std::pair{&markB_, pointB_}}) {
        mark->line->setVisible(x.has_value());
        mark->label->setVisible(x.has_value());
        if (x) {
            PlaceVerticalLine(*mark->line, *x);
            // The 1.0 is the foot of the plot area, as makeMark set y to a fraction.
            mark->label->position->setCoords(*x, 1.0);
        }
    }
    if (pointA_)
        lines << measurement();

    readout_->setText(lines.join(QLatin1Char('\n')));
    // Hidden when empty, as its padding and border would otherwise still draw a small box.
    readout_->setVisible(!lines.isEmpty());
}

}  // namespace tarnov::platform
