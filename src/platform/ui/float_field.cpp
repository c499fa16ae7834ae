// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/float_field.h"

#include <QSignalBlocker>

namespace tarnov::platform {

// Holds a float in a spin box with ten decimals, enough for 1023/1024 = 0.9990234375 exactly, and
// shortens only the text shown, not the value.
FloatField::FloatField(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(10);
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

float FloatField::floatValue() const
{
    return static_cast<float>(value());
}

void FloatField::setFloatValue(float value)
{
    const QSignalBlocker quiet(this);
    // The spin box clamps to its range, so the range has to be set first.
    setValue(static_cast<double>(value));
}

QString FloatField::textFromValue(double value) const
{
    // Shortest text that reads back as the same number at ten decimals.
    QString text = QDoubleSpinBox::textFromValue(value);
    const QChar point = locale().decimalPoint().front();
    // 0.5000000000 becomes 0.5, and 3.0000000000 loses its zeros and then the point; without a
    // point, the zeros of 100 stay.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

}  // namespace tarnov::platform
