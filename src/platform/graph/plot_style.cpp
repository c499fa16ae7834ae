// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/plot_style.h"

namespace tarnov::platform {
namespace {

constexpr int kLabelPointSize = 9;

// Solid grid lines: QCustomPlot's default dotted ones take the raster
// engine's slow dashed-line path on every redraw.
constexpr QRgb kGridColour = 0xDCDCDC;

void StyleAxis(QCPAxis& axis, const QFont& font)
{
    axis.setTickLabelFont(font);
    axis.setLabelFont(font);
    axis.grid()->setVisible(true);
    axis.grid()->setPen(QPen(QColor::fromRgb(kGridColour), 0));  // width 0: one pixel at any scale
}

}  // namespace

void ApplyPlotStyle(QCustomPlot& plot)
{
    plot.setBackground(Qt::white);
    plot.setAntialiasedElement(QCP::aePlottables);
    plot.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QFont font = plot.font();
    font.setPointSize(kLabelPointSize);
    StyleAxis(*plot.xAxis, font);
    StyleAxis(*plot.yAxis, font);
}

QCPRange UsableRange(double min, double max)
{
    return QCPRange(min, max > min ? max : min + 1.0);
}

void SetUsableRange(QCPAxis& axis, double min, double max)
{
    axis.setRange(UsableRange(min, max));
}

QCPItemStraightLine* NewVerticalLine(QCustomPlot& plot, const QPen& pen, const QString& layer)
{
    auto* line = new QCPItemStraightLine(&plot);
    if (!layer.isEmpty())
        line->setLayer(layer);
    line->setAntialiased(false);
    // Top and bottom of the plot area: the line spans it whatever the y range.
    line->point1->setTypeY(QCPItemPosition::ptAxisRectRatio);
    line->point2->setTypeY(QCPItemPosition::ptAxisRectRatio);
    line->point1->setCoords(0.0, 0.0);
    line->point2->setCoords(0.0, 1.0);
    line->setPen(pen);
    line->setVisible(false);
    return line;
}

void PlaceVerticalLine(QCPItemStraightLine& line, double x)
{
    line.point1->setCoords(x, 0.0);
    line.point2->setCoords(x, 1.0);
    line.setVisible(true);
}

QPen PenOf(QRgb colour)
{
    return QPen(QColor::fromRgb(colour));
}

QRgb RgbOf(const QColor& colour)
{
    return colour.rgb() & RGB_MASK;
}

}  // namespace tarnov::platform
