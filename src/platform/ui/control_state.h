// SPDX-License-Identifier: GPL-3.0-or-later
// What a control holds as the user sees it, whichever way it was worked.
#pragma once

class QAbstractButton;
class QWidget;

namespace tarnov::platform {

// A value typed into the window's focused numeric field but not yet entered
// is taken, as leaving the field would take it. A shortcut or a screen
// reader's action does not move the focus, so without this an action would
// read the field's previous value.
void TakePendingEdit(QWidget& window);

// Checks or clears a button without any signal of the button or its group:
// the program's own writes never run the user's callbacks.
void SetCheckedQuietly(QAbstractButton& button, bool checked);

}  // namespace tarnov::platform
