// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/status_lamp.h"

#include <QEvent>
#include <QPainter>

namespace tarnov::platform {
namespace {

constexpr int kLead = 4;  // space before the lamp, apart from whatever stands left of it
constexpr int kGap = 5;   // between the lamp and its text

}  // namespace

StatusLamp::StatusLamp(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    makeRoomForLamp();
}

void StatusLamp::setState(const QColor& colour, const QString& text)
{
    if (colour == colour_ && text == this->text())
        return;
    colour_ = colour;
    setText(text);
    update();
}

void StatusLamp::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int d = diameter();
    const QRectF lamp(kLead + 0.5, (height() - d) / 2 + 0.5, d - 1, d - 1);
    if (colour_.isValid()) {
        painter.setPen(QPen(colour_.darker(160), 1.0));
        painter.setBrush(colour_);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1.0));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(lamp);
}

void StatusLamp::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        makeRoomForLamp();
}

// Three quarters of the line height, near a capital letter: the lamp reads as part of the text.
int StatusLamp::diameter() const
{
    return fontMetrics().height() * 3 / 4;
}

void StatusLamp::makeRoomForLamp()
{
    setContentsMargins(kLead + diameter() + kGap, 0, 0, 0);
}

}  // namespace tarnov::platform
