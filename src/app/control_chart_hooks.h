// SPDX-License-Identifier: GPL-3.0-or-later
// What the control chart window needs of the program: the status line for
// its violations, publishing for its alarms and the process's state, the
// wall clock, and the fixed limits remembered per sensor (by the port it is
// on) in the program's settings.
#pragma once

#include "statistics/control_chart_window.h"

namespace tarnov {

struct Program;

ControlChartHooks ControlChartHooksOf(Program& p);

}  // namespace tarnov
