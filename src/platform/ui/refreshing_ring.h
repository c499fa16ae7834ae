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

    void showPopup() override;
};

}  // namespace tarnov::platform
