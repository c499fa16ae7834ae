// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture's title and time go in the band above its graph: side by
// side where both fit, else the time on a line of its own below the title.
// The title is elided when it is wider than the picture; the time is never
// cut: a picture narrower than the time is made wide enough for it.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace tarnov {

struct CaptionLayout {
    QString title;  // as drawn: elided to its line where it is too wide
    QRect titleRect;
    QRect timeRect;
    int width = 0;   // of the picture: at least the time's with its margins
    int height = 0;  // of the band
};

// The texts' rectangles are those of their advances, margin inside the
// band's edges, so none overlaps another or the graph below the band.
CaptionLayout LayOutCaption(const QString& title, const QFontMetrics& titleMetrics, const QString& time,
                            const QFontMetrics& timeMetrics, int width, int margin);

}  // namespace tarnov
