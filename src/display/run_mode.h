// SPDX-License-Identifier: GPL-3.0-or-later
// Run mode: one measurement after the other, each drawn on the bar graph and
// the strip chart, until stopped or the sensor leaves a request unanswered.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct LiveContext;

// Runs run mode from start to end; returns when it has ended.
void PushRUN(LiveContext& live);

int CC_BTNRun(LiveContext& live, ControlEvent event);   // commit
int CC_BTNStop(LiveContext& live, ControlEvent event);  // left click; stops video mode too

}  // namespace tarnov
