// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line label for texts of any length (the status line): however long
// its text, it asks for no width of its own, so it never widens its window,
// and what does not fit ends in "…". text() stays the whole text, for the
// tooltip, screen readers and copies.
#pragma once

#include <QLabel>

namespace tarnov::platform {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the text is cut to fit at the label's width now.
    bool elided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarnov::platform
