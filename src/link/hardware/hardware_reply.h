// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a hardware reply frame into the sensor description. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/sensor_description.h"
#include "model/sensor_type_table.h"

namespace tarnov {

// Stores the reply's eleven words first; when its command echo is 10 it also
// derives the sample positions and the type row's pixel range and ADC top,
// and returns the type row for the panels. Another echo gives nullopt.
std::optional<SensorTypeProfile> TakeHardwareReply(std::span<const std::uint8_t> frame, SensorDescription& sensor);

}  // namespace tarnov
