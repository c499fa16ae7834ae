// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric field that holds an unsigned 16-bit word. Values set by the
// program never emit valueChanged: only the user's edits do, and only once an
// entry is complete (Enter, leaving the field, or a step of the arrows).
#pragma once

#include <QSpinBox>

#include <cstdint>

namespace tarnov::platform {

class WordField : public QSpinBox {
    Q_OBJECT
public:
    explicit WordField(QWidget* parent = nullptr);

    std::uint16_t word() const;
    void setWord(std::uint16_t value);

    // Narrows or widens the accepted range (within 0..65535).
    void setWordRange(std::uint16_t minimum, std::uint16_t maximum);
};

}  // namespace tarnov::platform
