// SPDX-License-Identifier: GPL-3.0-or-later
// Repaints of a window at most once per display frame. A live mode changes
// readouts and graphs for every reply, thousands of times a second on a fast
// line; the window then repaints all that changed in one pass a frame
// instead of one pass per reply. The values themselves change at once.
#pragma once

class QWidget;

namespace tarnov::platform {

// From now on for the life of window; calling it again changes nothing.
void PaceRepaints(QWidget* window);

}  // namespace tarnov::platform
