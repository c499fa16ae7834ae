// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/panel_equivalent.h"

#include <algorithm>

#include "model/parameter_ranges.h"
#include "model/sensor_type_table.h"

namespace tarnov::cli {

ParameterSet AsThePanelsHoldIt(ParameterSet vars, const SensorDescription& sensor)
{
    CorrectParameterSet(vars, sensor.ccdvirtpixel);
    // The slope and offset fields hold the shown values; read back, they
    // give the words again (a slope word over a power of two is exact).
    const int multiplier = SlopeMultiplier(sensor.ccdtype);
    vars.slope = SlopeWord(ShownSlope(vars.slope, multiplier), multiplier);
    vars.intersect = IntersectWord(ShownOffset(vars.intersect));
    // A relabelled field keeps its value within its new range.
    if (const auto relabel = ProfileForSensor(sensor).deltaTolRelabel)
        vars.deltaTol = std::clamp(vars.deltaTol, relabel->minimum, relabel->maximum);
    return vars;
}

}  // namespace tarnov::cli
