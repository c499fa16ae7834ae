// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement readouts made wide enough for every value the sensor in
// use can report, so that none shows part of a number.
#pragma once

namespace tarnov {

struct MeasurementReadouts;
struct SensorDescription;

void SizeMeasurementReadouts(MeasurementReadouts& readouts, const SensorDescription& sensor);

}  // namespace tarnov
