// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/paint_counter.h"

#include <QEvent>

namespace tarnov::bench {

// Counts paint events through an event filter on the watched object.
PaintCounter::PaintCounter(QObject* watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++count_;
    // False passes the event on, so the widget still paints.
    return false;
}

}  // namespace tarnov::bench
