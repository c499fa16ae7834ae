// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph widgets share: their look and how they take a manual axis range.
#pragma once

#include <QColor>

#include <qcustomplot.h>

namespace tarnov::platform {

// White background, antialiased curves, readable tick labels, and a widget
// that grows with its layout.
void ApplyPlotStyle(QCustomPlot& plot);

// Sets a manual range; an empty or inverted one (max <= min, as from a
// sensor that reports no range) becomes min..min + 1 so the axis stays usable.
QCPRange UsableRange(double min, double max);
void SetUsableRange(QCPAxis& axis, double min, double max);

// A vertical line over the whole plot area at x = 0, whatever the y range,
// drawn with pen on layer (the current layer when empty); hidden until placed.
QCPItemStraightLine* NewVerticalLine(QCustomPlot& plot, const QPen& pen, const QString& layer = {});

// Moves a vertical line to x and shows it.
void PlaceVerticalLine(QCPItemStraightLine& line, double x);

// Colours travel as 0x00RRGGBB.
QPen PenOf(QRgb colour);
QRgb RgbOf(const QColor& colour);

}  // namespace tarnov::platform
