// SPDX-License-Identifier: GPL-3.0-or-later
// A parameter set from the sensor or a file, brought to what the GUI's
// panels would hold after showing it: the range corrections of the GUI's
// GET, and the narrower range of the delta-tolerance field on the one
// sensor that relabels it. So `get` writes the file the GUI would save after
// a GET, and `send` transmits what the GUI would send after loading a file.
#pragma once

#include "model/parameter_set.h"
#include "model/sensor_description.h"

namespace tarnov::cli {

ParameterSet AsThePanelsHoldIt(ParameterSet vars, const SensorDescription& sensor);

}  // namespace tarnov::cli
