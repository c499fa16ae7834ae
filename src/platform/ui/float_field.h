// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric field for a single-precision value that must survive being shown
// and read back exactly (a slope of 1023/1024 must not come back as 1022/1024):
// it keeps ten decimals and shows only the digits that matter. Values set by
// the program never emit valueChanged.
#pragma once

#include <QDoubleSpinBox>

namespace tarnov::platform {

class FloatField : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit FloatField(QWidget* parent = nullptr);

    float floatValue() const;
    void setFloatValue(float value);

    QString textFromValue(double value) const override;
};

}  // namespace tarnov::platform
