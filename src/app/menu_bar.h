// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of PANEL, which the File, Export, Tools, View and Help menus
// share.
#pragma once

class QMenuBar;

namespace tarnov {

struct Program;

// The bar above the panel's header, made on first use.
QMenuBar& PanelMenuBar(Program& p);

// Makes the keys of every action on the bar work from each window of the
// program, not only from PANEL: call once the menus are in place.
void ShareMenuKeysWithEveryWindow(Program& p);

}  // namespace tarnov
