// SPDX-License-Identifier: GPL-3.0-or-later
// Escape closes a window beside the main one, as it closes a dialog.
#pragma once

class QWidget;

namespace tarnov::platform {

// Escape anywhere in window closes it, as its close box does.
void CloseOnEscape(QWidget& window);

}  // namespace tarnov::platform
