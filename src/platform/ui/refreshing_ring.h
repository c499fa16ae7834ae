// SPDX-License-Identifier: GPL-3.0-or-later
// A ring whose items may change while the program runs: it asks for them
// anew each time its list opens, so the list is never older than a look.
#pragma once

#include <QComboBox>

#include <functional>

namespace tarnov::platform {

class RefreshingRing : public QComboBox {
    Q_OBJECT
public:
    explicit RefreshingRing(QWidget* parent = nullptr);

    // Runs before the list opens; it may replace the items.
    std::function<void()> beforePopup;

    // The list opens at least as wide as the field and as its widest item,
    // however narrow the field: a port's name cut short may read as another
    // port's.
    void showPopup() override;
};

}  // namespace tarnov::platform
