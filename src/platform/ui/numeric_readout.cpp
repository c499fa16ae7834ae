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
    // No Tab stop: Tab goes from control to control, a screen reader reads
    // readouts with its own review keys, and a click still selects the value
    // to copy.
    setFocusPolicy(Qt::ClickFocus);
    // The live modes change readouts with every reply. Drawn opaque, they
    // spare the parent (a group box, its frame and title) a repaint each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyPalette();
    refresh();
}

// Live modes set every readout for every reply, mostly to the value it
// already shows; only a change is worth a repaint.
void NumericReadout::setValue(double value)
{
    if (value == value_ && hasValue_ && !stale_)
        return;
    value_ = value;
    hasValue_ = true;
    if (stale_) {
        stale_ = false;
        applyPalette();
    }
    refresh();
}

void NumericReadout::setStale(bool stale)
{
    if (stale == stale_)
        return;
    stale_ = stale;
    applyPalette();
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
    applyPalette();
}

void NumericReadout::applyPalette()
{
    QPalette p;
    if (background_.isValid()) {
        p.setColor(QPalette::Base, background_);
        p.setColor(QPalette::Text, background_.lightness() < 128 ? Qt::white : Qt::black);
    }
    if (stale_)
        p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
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
    if (!hasValue_) {
        setText(QStringLiteral("\u2014"));
        return;
    }
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // "1592", not "1,592": positions read as positions
    setText(plain.toString(value_, 'f', decimals_));
}

}  // namespace tarnov::platform
