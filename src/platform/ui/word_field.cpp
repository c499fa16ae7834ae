// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/word_field.h"

#include <QSignalBlocker>

namespace tarnov::platform {

// Limits a spin box to 0..0xFFFF, so that its int value fits the 16-bit word it is read back as.
WordField::WordField(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 0xFFFF);
    setKeyboardTracking(false);
    setAccelerated(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::uint16_t WordField::word() const
{
    return static_cast<std::uint16_t>(value());
}

void WordField::setWord(std::uint16_t value)
{
    const QSignalBlocker quiet(this);
    setValue(value);
}

void WordField::setWordRange(std::uint16_t minimum, std::uint16_t maximum)
{
    // A narrower range clamps the current value, which would emit valueChanged; word() may
    // therefore differ afterwards.
    const QSignalBlocker quiet(this);
    setRange(minimum, maximum);
}

}  // namespace tarnov::platform
