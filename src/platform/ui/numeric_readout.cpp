#include "platform/ui/numeric_readout.h"

#include <QLocale>
#include <QPalette>

namespace tarnov::platform {

NumericReadout::NumericReadout(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::TabFocus);  // reachable by keyboard for screen readers, never edited
    refresh();
}

void NumericReadout::setValue(double value)
{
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

void NumericReadout::refresh()
{
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // "1592", not "1,592": positions read as positions
    setText(plain.toString(value_, 'f', decimals_));
}

}  // namespace tarnov::platform
