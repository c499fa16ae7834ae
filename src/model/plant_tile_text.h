// SPDX-License-Identifier: GPL-3.0-or-later
// A plant view tile as text: its few lines, and the details of one sensor.
// The id, the rule and the times come from the broker: each is made safe for
// one line of a widget. Pure.
#pragma once

#include <string>
#include <vector>

#include "model/plant_tile.h"

namespace tarnov {

// "10:42:17.123" of an ISO 8601 time ("2027-01-03T10:42:17.123+01:00"): the
// plant's own clock; the time as it came when it has no such part.
std::string TimeOfDay(const std::string& iso8601);

// The id; online, offline or silent; the last value and its time; the band;
// out of band and Cpk over the window; in control or the open rule; the
// last alarm's time.
std::vector<std::string> TileLines(const PlantTile& tile, double now);

// Every figure of the window (StatisticsLines), the counts, and the last
// alarms, latest first.
std::vector<std::string> TileDetailLines(const PlantTile& tile, double now);

}  // namespace tarnov
