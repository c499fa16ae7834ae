// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu of PANEL: the message log and how the program watches its port.
#pragma once

class QMenu;

namespace tarnov {

struct Program;

// The menu, made on first use after the menus already on the bar.
QMenu& ViewMenu(Program& p);

}  // namespace tarnov
