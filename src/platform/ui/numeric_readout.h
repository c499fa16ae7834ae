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

    // The lowest and highest value the readout must show whole: its width
    // asks for room for the wider of the two, written with the widest digits
    // of its font. An unsigned 16-bit word until told otherwise.
    void setValueRange(double lowest, double highest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as drawn: the whole value, or nothing when the readout is too
    // narrow for it, since part of a number reads as another number. text()
    // stays the whole value for screen readers and copies.
    QString shownText() const;

    // The text background; an invalid colour restores the default.
    void setBackground(const QColor& colour);
    QColor background() const;

    // A stale readout (the sensor is no longer heard) shows its last value
    // greyed, without its background colour, and its accessible description
    // says it is stale; "—" while it has had none. The next setValue makes
    // it current again.
    void setStale(bool stale);
    bool isStale() const { return stale_; }
    bool hasValue() const { return hasValue_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void applyPalette();
    void describeStaleness();
    QString formatted(double value) const;
    QString widestText() const;
    int textWidth(const QString& text) const;
    int widthAround(int textWidth) const;

    double value_ = 0.0;
    int decimals_ = 0;
    double lowest_ = 0.0;
    double highest_ = 65535.0;
    QColor background_;  // as last set; invalid: the default
    bool hasValue_ = false;  // a value was set since the start
    bool stale_ = true;      // no value yet, or the sensor was lost since the last one
    // While a last value is stale, the description says so after the
    // readout's own, which is kept here to be given back.
    bool describedStale_ = false;
    QString ownDescription_;
    QString staleDescription_;
};

}  // namespace tarnov::platform
