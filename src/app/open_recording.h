// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open recording…: a CSV this program wrote (Export > Record
// measurements…, or `tarnovctl measure`'s) replayed through the quality
// statistics and the control chart, at the recording's own times, and shown
// in windows of their own titled as the replay of the file, apart from the
// live ones. Each violation goes to View > Messages; a refused file says why
// on the status line. A live mode goes on while the file loads.
#pragma once

class QMenu;

namespace tarnov {

struct Program;

// Adds the action to menu.
void AddOpenRecording(Program& p, QMenu& menu);

}  // namespace tarnov
