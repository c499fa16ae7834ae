// SPDX-License-Identifier: GPL-3.0-or-later
// The teach and analog-reset buttons of PANEL.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct TeachContext;

// Teaches the sensor a new setpoint, then reads the parameter set back from RAM.
int CC_ButtonTeach(TeachContext& c, ControlEvent event);  // commit

// Resets the maximum and minimum the sensor records for its analog output.
int CC_ButtonReset(TeachContext& c, ControlEvent event);  // commit

}  // namespace tarnov
