// SPDX-License-Identifier: GPL-3.0-or-later
// A two-state switch shown as two segments with the state texts, e.g.
// [HI-GAIN | LO-GAIN]. Its value is 1 (on) or 0 (off); a value set by the
// program that is neither is kept as it is (no segment lit) until the user
// picks a state, so nothing read from the sensor is lost. Only the user's
// choices emit valueChanged, whichever way a segment was worked.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace tarnov::platform {

class BinarySwitch : public QWidget {
    Q_OBJECT
public:
    explicit BinarySwitch(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);

    void setStateTexts(const QString& onText, const QString& offText);
    QString onText() const;
    QString offText() const;

signals:
    void valueChanged(int value);

private:
    void choose(int value);
    void refresh();

    int value_ = 0;
    QToolButton* on_;
    QToolButton* off_;
    QButtonGroup* segments_;  // exclusive: a click, a key or a screen reader's toggle all choose
};

}  // namespace tarnov::platform
