// SPDX-License-Identifier: GPL-3.0-or-later
// Adapting the panels to the sensor that the hardware description names.
#pragma once

#include <optional>

#include "model/sensor_type_table.h"

namespace tarnov {

struct Program;

// The port set-up's hardware description, read into the sensor description
// (link/sensor_set_up.h): the panels follow its type's row. False when none
// came (or its echo was not 10).
bool ApplyHardwareReply(Program& p, const std::optional<SensorTypeProfile>& profile);

// The readouts of a measurement and of a fit made wide enough for every
// value the sensor described can report (the start values' sensor before
// any has answered).
void SizeReadoutsForSensor(Program& p);

// Applies a type row's changes to the panels (text box, switch labels,
// controls shown, dimmed or relabelled, strip chart axis).
void ApplySensorProfile(Program& p, const SensorTypeProfile& profile);

}  // namespace tarnov
