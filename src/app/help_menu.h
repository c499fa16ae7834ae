// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu of PANEL: About (versions, build, licence) and the list of
// keyboard shortcuts.
#pragma once

#include <QString>

namespace tarnov {

struct Program;

// Adds the menu, last on PANEL's menu bar.
void InstallHelpMenu(Program& p);

// What Help > About says, as plain text.
QString AboutText();

}  // namespace tarnov
