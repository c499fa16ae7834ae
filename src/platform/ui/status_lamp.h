// SPDX-License-Identifier: GPL-3.0-or-later
// A small round lamp with a word beside it, e.g. "(●) Answering": a state
// seen at a glance that does not rest on the colour alone. Whoever sets it
// says what the colours and words mean; the tooltip is the widget's own.
#pragma once

#include <QColor>
#include <QLabel>

namespace tarnov::platform {

class StatusLamp : public QLabel {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget* parent = nullptr);

    // Lights the lamp in colour (invalid: off, only its rim drawn) with text
    // beside it, as plain text. Repaints only on a change.
    void setState(const QColor& colour, const QString& text);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int diameter() const;
    void makeRoomForLamp();

    QColor colour_;
};

}  // namespace tarnov::platform
