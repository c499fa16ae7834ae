// SPDX-License-Identifier: GPL-3.0-or-later
// The two panels, loaded from their .ui files: PANEL, the main window, and
// POPUP, the hardware and calibration panel. They only forward their close
// box; every control is wired to its procedure in panel_wiring.
#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;

#include "ui_main_panel.h"
#include "ui_popup_panel.h"

namespace tarnov {

class MainPanel : public QWidget {
    Q_OBJECT
public:
    MainPanel();
    Ui::MainPanel ui;
    QButtonGroup* targetGroup;  // GROUPTarget: RBTRam, RBTEeprom, RBTFile by target
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class PopupPanel : public QWidget {
    Q_OBJECT
public:
    PopupPanel();
    Ui::PopupPanel ui;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tarnov
