// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric field that only shows a value (readouts of the live measurement).
#pragma once

#include <QLineEdit>

namespace tarnov::platform {

class NumericReadout : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericReadout(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    // Shows no value (value() is NaN) until the next setValue.
    void clearValue();

    // Digits after the point; 0 shows whole numbers.
    void setDecimals(int decimals);

    // The text background; an invalid colour restores the default.
    void setBackground(const QColor& colour);
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    double value_ = 0.0;
    int decimals_ = 0;
    QColor background_;  // as last set; invalid: the default
};

}  // namespace tarnov::platform
