// SPDX-License-Identifier: GPL-3.0-or-later
// What one measurement puts on the bar graph: the display position, whether
// the value is in tolerance, the red bars and the green bands. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "model/measurement_values.h"
#include "model/sensor_description.h"

namespace tarnov {

struct Span {
    int from = 0;
    int to = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

struct BarGraphLayout {
    int position = 1;          // cursor 1, limited to the usable line and the axis
    bool inTolerance = true;   // tVal - tol <= Mvalue <= tVal + tol
    std::vector<Span> redBars; // the line outside the edges, y 0.25 .. 1.0
    std::vector<Span> bands;   // tolerance bands, y 0 .. 0.35 (the axis clips them)
};

// The display position from the edges by evaluation mode, before limiting.
int DisplayPosition(const MeasurementValues& m, std::uint16_t eMode);

BarGraphLayout LayOutBarGraph(const MeasurementValues& m, std::uint16_t eMode, const SensorDescription& sensor);

}  // namespace tarnov
