// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/queued_plot.h"

namespace tarnov::platform {

QueuedPlot::QueuedPlot(QWidget* parent) : QCustomPlot(parent)
{
    // The paint event covers every pixel with the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No legend is shown, yet every layout would lay out a legend item for
    // each curve, measuring its name's text.
    setAutoAddPlottableToLegend(false);
}

void QueuedPlot::queueReplot()
{
    update();
}

void QueuedPlot::replotNow()
{
    repaint();
}

void QueuedPlot::setStaleText(const QString& text)
{
    if (text == staleText())
        return;
    stale_.Show(text);
    queueReplot();
}

void QueuedPlot::paintEvent(QPaintEvent* /*event*/)
{
    emit aboutToDraw();
    QCPPainter painter(this);
    painter.fillRect(rect(), mBackgroundBrush);
    draw(&painter);  // lays out axes and labels, then draws every layer in order
}

// QCustomPlot would render its paint buffers here, which this widget never shows.
void QueuedPlot::resizeEvent(QResizeEvent* /*event*/)
{
    setViewport(rect());
    update();
}

}  // namespace tarnov::platform
