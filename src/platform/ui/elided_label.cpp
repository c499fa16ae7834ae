// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace tarnov::platform {
namespace {

// Draws a one-line label that shortens its text with an ellipsis at the right when the room is too
// narrow. The size hints depend on the font, not on the text's length, so a long message does not
// widen the window.
constexpr int kMinimumCharacters = 12;  // room to show that something is there

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored lets the layout give any width, down to the minimum hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().averageCharWidth() * kMinimumCharacters + margins.left() + margins.right();
    return {width, QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::elided() const
{
    // The margin lies inside contentsRect() on both sides; paintEvent() takes off the same amount,
    // so test and drawing agree.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (!elided()) {
        QLabel::paintEvent(event);  // also draws a selection
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

}  // namespace tarnov::platform
