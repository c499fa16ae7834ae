// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the hardware description and adapting the panels to the sensor.
#pragma once

#include "model/sensor_type_table.h"

namespace tarnov {

struct Program;

// Asks for the hardware description; 1 when a reply with echo 10 arrived and
// was applied, else 0. The reply's words are stored before the echo is
// looked at.
int GetHARDWAREInfo(Program& p);

// Applies a type row's changes to the panels (text box, switch labels,
// controls shown, dimmed or relabelled, strip chart axis).
void ApplySensorProfile(Program& p, const SensorTypeProfile& profile);

}  // namespace tarnov
