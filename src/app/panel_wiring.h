// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the user's actions on the panels' controls to their callbacks.
#pragma once

namespace tarnov {

struct Program;

void ConnectPanelCallbacks(Program& p);

}  // namespace tarnov
