// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools menu of PANEL: additions that work beside the panels and change
// nothing any control of theirs does.
#pragma once

namespace tarnov {

struct Program;

// Adds the menu to PANEL's menu bar, after the Export menu.
void InstallToolsMenu(Program& p);

}  // namespace tarnov
