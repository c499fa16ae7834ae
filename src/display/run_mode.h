// SPDX-License-Identifier: GPL-3.0-or-later
// Run mode: one measurement after the other, each drawn on the bar graph and
// the strip chart, until stopped or the sensor leaves a request unanswered.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct Program;

// Runs run mode from start to end; returns when it has ended.
void PushRUN(Program& p);

int CC_BTNRun(Program& p, ControlEvent event);   // commit
int CC_BTNStop(Program& p, ControlEvent event);  // left click; stops video mode too

}  // namespace tarnov
