// SPDX-License-Identifier: GPL-3.0-or-later
// One strip-chart sample from a measurement, and the zoom range around the
// target. Pure.
#pragma once

#include <cstdint>

#include "model/measurement_values.h"

namespace tarnov {

struct StripSample {
    int upper = 0;   // trace 1: tVal + tol, at most ccdvirtpixel - 1
    int lower = 0;   // trace 2: tVal - tol, at least 1
    int target = 0;  // trace 3
    int value = 0;   // trace 4: Mvalue
    int fifth = 0;   // trace 5: by anaMode
    int zoomBottom = 0;
    int zoomTop = 0;
};

// The fifth trace's value by the analog output mode.
int AnalogTraceValue(const MeasurementValues& m, std::uint16_t anaMode, std::uint16_t ccdvirtpixel);

// tTol (the parameter) chooses the zoom rule; tol (the sensor's) sizes it.
StripSample MakeStripSample(const MeasurementValues& m, std::uint16_t anaMode, std::uint16_t tTol,
                            std::uint16_t ccdvirtpixel);

// Drops the oldest sample and appends s as the newest.
void AppendStripSample(StripHistory& history, const StripSample& s);

}  // namespace tarnov
