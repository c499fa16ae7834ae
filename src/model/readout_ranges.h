// SPDX-License-Identifier: GPL-3.0-or-later
// The values the readouts of a measurement and of a fit must be able to
// show whole for the sensor in use, so that each can be made wide enough
// for the widest of them. Pure.
#pragma once

#include "model/sensor_description.h"

namespace tarnov {

struct ValueRange {
    double lowest = 0.0;
    double highest = 0.0;
};

// Edges, measured value, tolerance, analog maximum and minimum: positions
// on the sensor's scales, from 0 to the larger of its two pixel counts.
ValueRange PositionRange(const SensorDescription& sensor);

// The size in µm: what the sensor's slope and intercept words can make of
// a position, from the lowest intercept at position 0 to the largest slope
// and intercept at the last position.
ValueRange MicrometreRange(const SensorDescription& sensor);

// A fitted line that the sensor's words can hold: its slope per position
// and its intercept in µm.
ValueRange FittedSlopeRange(const SensorDescription& sensor);
ValueRange FittedOffsetRange();

}  // namespace tarnov
