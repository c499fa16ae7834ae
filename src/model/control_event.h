// SPDX-License-Identifier: GPL-3.0-or-later
// The user events the panel callbacks act on. Each callback acts on one kind
// (or two) and ignores the others; values the program sets raise none.
#pragma once

namespace tarnov {

enum class ControlEvent {
    Commit,        // an entry completed: a button clicked, a value entered, an item picked
    ValueChanged,  // a control's value changed by the user
    LeftClick,     // the mouse button pressed on a control (or its key pressed)
    Close,         // a panel's close box
};

}  // namespace tarnov
