// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/readout_ranges.h"

#include <algorithm>
#include <limits>

#include "model/parameter_ranges.h"

namespace tarnov {
namespace {

constexpr double kLargestWord = std::numeric_limits<std::uint16_t>::max();

}  // namespace

ValueRange PositionRange(const SensorDescription& sensor)
{
    return {0.0, static_cast<double>(std::max(sensor.ccdvirtpixel, sensor.ccdsubpixel))};
}

// The sensor computes with its own words, whatever the panels would correct
// them to, so any word counts.
ValueRange MicrometreRange(const SensorDescription& sensor)
{
    const double largestSlope = kLargestWord / SlopeMultiplier(sensor.ccdtype);
    return {-static_cast<double>(YOFFSET), largestSlope * PositionRange(sensor).highest + (kLargestWord - YOFFSET)};
}

// Just above what a fit may reach: a slope word under 65535, an intercept
// under 30001 (model/calibration_words).
ValueRange FittedSlopeRange(const SensorDescription& sensor)
{
    return {0.0, (kLargestKeptSlopeWord + 1.0) / SlopeMultiplier(sensor.ccdtype)};
}

ValueRange FittedOffsetRange()
{
    return {-static_cast<double>(YOFFSET), kLargestKeptIntersectWord + 1.0 - YOFFSET};
}

}  // namespace tarnov
