// SPDX-License-Identifier: GPL-3.0-or-later
// What the calibration, the teach and the analog reset work on: the link,
// the model objects they read and change, the controls of POPUP they drive,
// and what they ask of the rest of the program.
#pragma once

#include <functional>

#include "calibration/calibration_state.h"
#include "link/link_state.h"
#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarnov {

namespace platform {
class FloatField;
class NumericReadout;
class WordField;
}  // namespace platform

// POPUP's calibration controls, and PANEL's evaluation mode ring.
struct CalibrationControls {
    platform::FloatField& calSlope;      // NUMCalSlope
    platform::FloatField& calOffset;     // NUMCalOffset
    platform::NumericReadout& fitSlope;  // NUMFitSlope
    platform::NumericReadout& fitOffset; // NUMFitOffset
    platform::WordField& object1;        // NUMObject1: the nominal sizes
    platform::WordField& object2;        // NUMObject2
    QCheckBox& step1;                    // CheckStep1
    QCheckBox& step2;                    // CheckStep2
    QPushButton& accept1;                // ButtonAcceptObject1
    QPushButton& accept2;                // ButtonAcceptObject2
    QPushButton& doFit;                  // ButtonDoFit
    QPushButton& store;                  // ButtonSaveCalValues
    QComboBox& evalMode;                 // RINGEvalMode of PANEL
};

struct CalibrationContext {
    LinkState& link;
    ParameterSet& params;
    const SensorDescription& sensor;
    const MeasurementValues& measurement;  // the live measured value accepted for an object
    CalibrationState& state;
    int& stopFlag;  // stop_flag: 1 while no live mode runs, or one is asked to stop
    CalibrationControls controls;
    std::function<void()> startRunMode;  // runs run mode to its end
    std::function<void()> closePanel;    // hides POPUP and lets its toggle go
};

// What the teach and the reset work on.
struct TeachContext {
    LinkState& link;
    std::function<void()> readBack;  // the parameter set read from RAM and shown, as GET does
};

}  // namespace tarnov
