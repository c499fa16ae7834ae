// SPDX-License-Identifier: GPL-3.0-or-later
// The two-object calibration on POPUP: start it in the sensor (and run mode
// with it), accept two objects of known size at their live measured values,
// fit the line through them, store its slope and intercept in the sensor's
// RAM, end it. The step controls' dimming holds where the workflow stands.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct CalibrationControls;
struct CalibrationContext;
struct SensorDescription;

int CC_ActivateCalibration(CalibrationContext& c, ControlEvent event);   // commit
int CC_DiscardCalibration(CalibrationContext& c, ControlEvent event);    // commit
int CC_CheckStep1(CalibrationContext& c, ControlEvent event);            // value changed
int CC_CheckStep2(CalibrationContext& c, ControlEvent event);            // value changed
int CC_ButtonAcceptObject1(CalibrationContext& c, ControlEvent event);   // commit
int CC_ButtonAcceptObject2(CalibrationContext& c, ControlEvent event);   // commit
int CC_ButtonDoFit(CalibrationContext& c, ControlEvent event);           // commit
int CC_ButtonSaveCalValues(CalibrationContext& c, ControlEvent event);   // commit

// The fit's two readouts, with their decimals, wide enough for any line the
// sensor's words can hold.
void SizeFitReadouts(CalibrationControls& controls, const SensorDescription& sensor);

}  // namespace tarnov
