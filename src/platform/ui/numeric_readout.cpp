// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/numeric_readout.h"

#include <QLocale>
#include <limits>
#include <QPainter>
#include <QPalette>

namespace tarnov::platform {

NumericReadout::NumericReadout(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::TabFocus);  // reachable by keyboard for screen readers, never edited
    // The live modes change readouts with every reply. Drawn opaque, they
    // spare the parent (a group box, its frame and title) a repaint each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

// Live modes set every readout for every reply, mostly to the value it
// already shows; only a change is worth a repaint.
void NumericReadout::setValue(double value)
{
    if (value == value_)
        return;
    value_ = value;
    refresh();
}

void NumericReadout::clearValue()
{
    value_ = std::numeric_limits<double>::quiet_NaN();  // unequal to every value: the next one shows
    setText({});
}

void NumericReadout::setDecimals(int decimals)
{
    decimals_ = decimals;
    refresh();
}

void NumericReadout::setBackground(const QColor& colour)
{
    if (colour == background_)
        return;
    background_ = colour;
    QPalette p = palette();
    if (colour.isValid()) {
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    } else {
        p = QPalette();
    }
    setPalette(p);
}

QColor NumericReadout::background() const
{
    return palette().color(QPalette::Base);
}

// The frame's rounded corners show what lies behind the readout: the
// window colour of the panel or group box it sits on.
void NumericReadout::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
    QLineEdit::paintEvent(event);
}

void NumericReadout::refresh()
{
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // "1592", not "1,592": positions read as positions
    setText(plain.toString(value_, 'f', decimals_));
}

}  // namespace tarnov::platform
