// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the last measurement reply, and the video line.
#pragma once

#include <array>
#include <cstdint>

#include "model/parameter_set.h"
#include "model/sensor_description.h"

namespace tarnov {

struct MeasurementValues {
    std::uint16_t Ledge = 0;
    std::uint16_t Redge = 0;
    std::uint16_t Mvalue = 0;
    std::int32_t umValue = 0;
    std::uint16_t tVal = 0;
    std::uint16_t tol = 0;
    std::uint16_t edcnt = 0;
    std::uint16_t mvstart = 0;
    std::uint16_t mvend = 0;
    std::uint16_t freevar = 0;
    std::uint16_t anaMax = 0;
    std::uint16_t anaMin = 0;
    std::uint16_t in0 = 0;
};

// Copies packet words 0 to 13 of a measurement reply into m; the reply's
// target value also replaces the parameter tVal. Words 14 and 15 are ignored.
void CopyMeasurement(const Packet& pp, MeasurementValues& m, ParameterSet& vars);

// The strip chart's history: 100 samples of five values, oldest first.
inline constexpr int kStripSamples = 100;
inline constexpr int kStripTraces = 5;
using StripHistory = std::array<double, kStripSamples * kStripTraces>;

struct VideoLine {
    VideoSamples adcbuf{};    // the last video line read; zero until one is read
    VideoSamples thdArray{};  // the threshold line
};

}  // namespace tarnov
