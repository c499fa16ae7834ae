// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu of PANEL: Open recording…, Quit.
#pragma once

namespace tarnov {

struct Program;

// Adds the menu, first on PANEL's menu bar.
void InstallFileMenu(Program& p);

}  // namespace tarnov
