// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: the mouse on a graph as a user moves and wheels it, sent to
// the widget as the system would.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWheelEvent>

#include "platform/graph/cursor_graph.h"

namespace tarnov::testing {

// The point over x, halfway up the graph's plot area (the axes laid out).
inline QPoint At(platform::CursorGraph& graph, double x)
{
    return QPoint(qRound(graph.xAxis->coordToPixel(x)), graph.axisRect()->center().y());
}

inline void MoveTo(QWidget& widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// notches > 0 turn the wheel away from the user: zoom in.
inline void Wheel(QWidget& widget, QPoint at, int notches)
{
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

}  // namespace tarnov::testing
