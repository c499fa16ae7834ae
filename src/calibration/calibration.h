// SPDX-License-Identifier: GPL-3.0-or-later
// The two-object calibration on POPUP: start it in the sensor (and run mode
// with it), accept two objects of known size at their live measured values,
// fit the line through them, store its slope and intercept in the sensor's
// RAM, end it. The step controls' dimming holds where the workflow stands.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct Program;

int CC_ActivateCalibration(Program& p, ControlEvent event);   // commit
int CC_DiscardCalibration(Program& p, ControlEvent event);    // commit
int CC_CheckStep1(Program& p, ControlEvent event);            // value changed
int CC_CheckStep2(Program& p, ControlEvent event);            // value changed
int CC_ButtonAcceptObject1(Program& p, ControlEvent event);   // commit
int CC_ButtonAcceptObject2(Program& p, ControlEvent event);   // commit
int CC_ButtonDoFit(Program& p, ControlEvent event);           // commit
int CC_ButtonSaveCalValues(Program& p, ControlEvent event);   // commit

}  // namespace tarnov
