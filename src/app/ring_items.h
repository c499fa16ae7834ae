// SPDX-License-Identifier: GPL-3.0-or-later
// The items of the panel's rings and the first texts of its switches.
#pragma once

#include "ui_main_panel.h"

namespace tarnov {

void FillPanelRings(Ui::MainPanel& panel);

}  // namespace tarnov
