// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids of the two graphs: a crosshair readout on the bar graph
// and the video graph, the two-point distance and the x-axis zoom of the
// video graph, and the button that shows its whole line again. They show
// and zoom only; what the live modes draw is theirs.
#pragma once

namespace tarnov {

struct Program;

void InstallGraphTools(Program& p);

}  // namespace tarnov
