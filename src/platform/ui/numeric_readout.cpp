#include "platform/ui/numeric_readout.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QPalette>

namespace tarnov::platform {

NumericReadout::NumericReadout(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::TabFocus);  // reachable by keyboard for screen readers, never edited
    // The live modes change readouts with every reply. Drawn opaque, on a copy
    // of what their parent shows behind them, they spare the parent (a group
    // box, its frame and title) a repaint each time.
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

void NumericReadout::paintEvent(QPaintEvent* event)
{
    if (backdrop_.isNull())
        backdrop_ = takeBackdrop();
    QPainter(this).drawPixmap(0, 0, backdrop_);
    QLineEdit::paintEvent(event);
}

void NumericReadout::resizeEvent(QResizeEvent* event)
{
    backdrop_ = QPixmap();
    QLineEdit::resizeEvent(event);
}

void NumericReadout::moveEvent(QMoveEvent* event)
{
    backdrop_ = QPixmap();
    QLineEdit::moveEvent(event);
}

// What lies behind the readout looks different after these.
void NumericReadout::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
        backdrop_ = QPixmap();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

// The parent alone (not its children) as it paints the readout's place.
QPixmap NumericReadout::takeBackdrop() const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().color(QPalette::Window));
    if (QWidget* parent = parentWidget())
        parent->render(&pixmap, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    return pixmap;
}

void NumericReadout::refresh()
{
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // "1592", not "1,592": positions read as positions
    setText(plain.toString(value_, 'f', decimals_));
}

}  // namespace tarnov::platform
