// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the paint events a widget gets: how often it is repainted on the
// screen. Destroy it before the widget.
#pragma once

#include <QObject>

namespace tarnov::bench {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched);
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int count_ = 0;
};

}  // namespace tarnov::bench
