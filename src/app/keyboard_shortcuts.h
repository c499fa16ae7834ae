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
    QString window;  // the window it works in, or "Every window"
};

// The keys that work from each window given, as far as its controls are
// shown: those of buttons (their mnemonic or a key of their own), the
// mnemonics of labels with a buddy, of group boxes and of the menus of a
// menu bar, and the shortcuts of the menus' actions and of QShortcuts. An
// action whose key works from every window of the program is listed once,
// as of "Every window", and those come first; then each window's rows in
// the order of the windows, each sorted by keys.
std::vector<ShortcutRow> LiveShortcuts(const std::vector<QWidget*>& windows);

// The rows of every window of the program: PANEL, POPUP, Messages and the
// statistics window once it was opened.
std::vector<ShortcutRow> ProgramShortcuts(Program& p);

// Opens the list of the program's shortcuts.
void ShowKeyboardShortcuts(Program& p);

}  // namespace tarnov
