// SPDX-License-Identifier: GPL-3.0-or-later
// The QCustomPlot both graph widgets build on. A change only marks the
// widget for repainting; the plot is drawn straight onto the widget when it
// is painted, with no paint buffer in between. A live mode that changes the
// data for every reply thus draws it at most once per repaint of the window,
// however many replies came in between, and a repaint neither clears nor
// copies a buffer the size of the plot.
#pragma once

#include <qcustomplot.h>

#include "platform/graph/stale_mark.h"

namespace tarnov::platform {

class QueuedPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit QueuedPlot(QWidget* parent = nullptr);

    // Draws the plot at the next paint of the widget; the data is already in place.
    void queueReplot();

    // Draws and repaints now.
    void replotNow();

    // Marks the data shown as no longer live, with why in a few words; ""
    // marks it live again.
    void setStaleText(const QString& text);
    QString staleText() const { return stale_.text(); }
    bool isStale() const { return !staleText().isEmpty(); }

signals:
    // Each paint, before the plot is drawn: the last moment to bring
    // overlays in line with the data.
    void aboutToDraw();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StaleMark stale_{*this};
};

}  // namespace tarnov::platform
