// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of PANEL, which the Export and Tools menus share.
#pragma once

class QMenuBar;

namespace tarnov {

struct Program;

// The bar above the panel's header, made on first use.
QMenuBar& PanelMenuBar(Program& p);

}  // namespace tarnov
