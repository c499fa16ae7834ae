// SPDX-License-Identifier: GPL-3.0-or-later
// Start values of the program state, read back from the panels.
#pragma once

namespace tarnov {

struct Program;

// Sets the start values, lays out the header, takes the panels' values into
// the parameter set and draws the first marks on the bar graph.
void InitVars(Program& p);

}  // namespace tarnov
