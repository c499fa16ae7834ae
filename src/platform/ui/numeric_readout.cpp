// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/numeric_readout.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>
#include <limits>

namespace tarnov::platform {
namespace {

// QLineEdit keeps this much room between its contents' edges and the text,
// and a pixel after the text for its cursor.
constexpr int kInnerMargin = 2;
constexpr int kCursorWidth = 1;

QChar WidestDigit(const QLocale& locale, const QFontMetricsF& metrics)
{
    QChar widest = locale.zeroDigit().at(0);
    for (int digit = 1; digit <= 9; ++digit) {
        const QChar candidate = locale.toString(digit).at(0);
        if (metrics.horizontalAdvance(candidate) > metrics.horizontalAdvance(widest))
            widest = candidate;
    }
    return widest;
}

}  // namespace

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
        describeStaleness();
    }
    refresh();
}

void NumericReadout::setStale(bool stale)
{
    if (stale == stale_)
        return;
    stale_ = stale;
    applyPalette();
    describeStaleness();
    refresh();
}

// Screen readers read the description after the value; one given to the
// readout meanwhile (a description of its own) is kept as it is.
void NumericReadout::describeStaleness()
{
    const bool stale = stale_ && hasValue_;
    if (stale == describedStale_)
        return;
    describedStale_ = stale;
    if (stale) {
        ownDescription_ = accessibleDescription();
        const QString own = ownDescription_.isEmpty() ? toolTip() : ownDescription_;  // as Qt falls back
        const QString mark = tr("Stale: the last value received, not a current one.");
        staleDescription_ = own.isEmpty() ? mark : own + QLatin1Char(' ') + mark;
        setAccessibleDescription(staleDescription_);
    } else if (accessibleDescription() == staleDescription_) {
        setAccessibleDescription(ownDescription_);
    }
}

void NumericReadout::clearValue()
{
    value_ = std::numeric_limits<double>::quiet_NaN();  // unequal to every value: the next one shows
    setText({});
}

void NumericReadout::setDecimals(int decimals)
{
    decimals_ = decimals;
    updateGeometry();
    refresh();
}

void NumericReadout::setValueRange(double lowest, double highest)
{
    lowest_ = lowest;
    highest_ = highest;
    updateGeometry();
}

QSize NumericReadout::sizeHint() const
{
    return {widthAround(textWidth(widestText())), QLineEdit::sizeHint().height()};
}

QSize NumericReadout::minimumSizeHint() const
{
    return {widthAround(textWidth(widestText())), QLineEdit::minimumSizeHint().height()};
}

QString NumericReadout::shownText() const
{
    return widthAround(textWidth(text())) <= width() ? text() : QString();
}

QString NumericReadout::formatted(double value) const
{
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // "1592", not "1,592": positions read as positions
    return plain.toString(value, 'f', decimals_);
}

// The ends of the range as they would show, each digit the font's widest,
// so that every value between them fits too.
QString NumericReadout::widestText() const
{
    const QFontMetricsF metrics(font());
    const QChar widestDigit = WidestDigit(locale(), metrics);
    QString widest;
    for (const double end : {lowest_, highest_}) {
        QString text = formatted(end);
        for (QChar& character : text)
            if (character.isDigit())
                character = widestDigit;
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

// As QLineEdit lays a text out: its advance, the cursor, and what the
// font's glyphs may overhang at either end.
int NumericReadout::textWidth(const QString& text) const
{
    const QFontMetrics metrics = fontMetrics();
    return qCeil(QFontMetricsF(font()).horizontalAdvance(text)) + kCursorWidth +
           qMax(0, -metrics.minLeftBearing()) + qMax(0, -metrics.minRightBearing());
}

// The readout's width at which a text of textWidth just fits inside its
// frame and margins.
int NumericReadout::widthAround(int textWidth) const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    constexpr int kProbeWidth = 1000;
    panel.rect = QRect(0, 0, kProbeWidth, height());
    const int frame = kProbeWidth - style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).width();
    const QMargins margins = textMargins();
    return textWidth + 2 * kInnerMargin + margins.left() + margins.right() + frame;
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
    if (background_.isValid() && !stale_) {  // the colour judged the last value, not the present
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
// window colour of the panel or group box it sits on. A value too wide for
// the readout leaves it empty: QLineEdit would scroll it and show its end.
void NumericReadout::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (shownText() == text()) {
        painter.end();
        QLineEdit::paintEvent(event);
        return;
    }
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
}

void NumericReadout::refresh()
{
    if (!hasValue_) {
        setText(QStringLiteral("\u2014"));
        return;
    }
    setText(formatted(value_));
}

}  // namespace tarnov::platform
