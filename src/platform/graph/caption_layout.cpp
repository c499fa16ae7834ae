// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/caption_layout.h"

#include <algorithm>

namespace tarnov {

// Measures both texts, decides between one line and two, and places the rectangles from the top
// down, the title at the left and the time at the right.
CaptionLayout LayOutCaption(const QString& title, const QFontMetrics& titleMetrics, const QString& time,
                            const QFontMetrics& timeMetrics, int width, int margin)
{
    CaptionLayout layout;
    const int timeWidth = timeMetrics.horizontalAdvance(time);
    // With a margin of 4, a time 120 wide widens a picture of 100 to 128.
    layout.width = std::max(width, timeWidth + 2 * margin);
    const int inner = layout.width - 2 * margin;
    const int gap = 2 * margin;
    // Width 300 and margin 4 leave 292: a title of 200 and a time of 60 need 268 and share the
    // line, while a title of 240 needs 308 and does not.
    const bool oneLine = titleMetrics.horizontalAdvance(title) + gap + timeWidth <= inner;
    layout.title = oneLine ? title : titleMetrics.elidedText(title, Qt::ElideRight, inner);
    const int titleWidth = titleMetrics.horizontalAdvance(layout.title);
    const int lineHeight = oneLine ? std::max(titleMetrics.height(), timeMetrics.height()) : titleMetrics.height();
    layout.titleRect = QRect(margin, margin, titleWidth, lineHeight);
    // QRect's bottom() is the last row inside, hence the + 1: with margin 4 and a title 16 high it
    // is 19, so the time starts at 22.
    const int timeTop = oneLine ? margin : layout.titleRect.bottom() + 1 + margin / 2;
    const int timeHeight = oneLine ? lineHeight : timeMetrics.height();
    layout.timeRect = QRect(layout.width - margin - timeWidth, timeTop, timeWidth, timeHeight);
    layout.height = std::max(layout.titleRect.bottom(), layout.timeRect.bottom()) + 1 + margin;
    return layout;
}

}  // namespace tarnov
