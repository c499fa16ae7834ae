// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Keyboard shortcuts: every key the windows answer to, read from the
// live widgets and actions when asked, so a changed label or shortcut shows
// without anyone keeping a list.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace tarnov {

struct Program;

struct ShortcutRow {
    QString keys;    // as the platform writes them, e.g. "Alt+G", "Ctrl+Shift+D"
    QString what;    // the control, action or menu, without its '&'
    QString window;  // the window it works in
};

// Mnemonics of buttons, of labels with a buddy and of menus, and the
// shortcuts of actions and QShortcuts, in every window given; rows in the
// order of the windows, each window's sorted by keys.
std::vector<ShortcutRow> LiveShortcuts(const std::vector<QWidget*>& windows);

// Opens the list of PANEL's and POPUP's shortcuts.
void ShowKeyboardShortcuts(Program& p);

}  // namespace tarnov
