// SPDX-License-Identifier: GPL-3.0-or-later
// The scene the simulated CCD looks at: an object whose two edges drift
// slowly and smoothly, and the 256-sample video line the CCD reads of it.
// Pure: time and noise come from the caller.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "model/sensor_description.h"

namespace tarnov::sim {

using LineSamples = std::array<std::uint16_t, kVideoSamples>;
using Noise = std::mt19937;  // its output sequence is fixed by the standard

// Both edges on the virtual pixel scale.
struct ObjectEdges {
    double left = 0.0;
    double right = 0.0;
};

// What lights the line: parameter words 0 (power, 500 nominal) and 4
// (polarity: 1 a dark object on a bright background, 0 the reverse), and
// the ADC's full scale.
struct Lighting {
    std::uint16_t power = 500;
    std::uint16_t polarity = 1;
    std::uint16_t adcmax = 1024;
};

// Counts of the ADC's full scale: 256 when adcmax says so, else 1024.
int FullScale(std::uint16_t adcmax);

// Halfway between background and object at nominal power: a threshold at
// which the edges found lie where the object's edges are.
std::uint16_t NominalThreshold(std::uint16_t adcmax);

// The stretch of the virtual pixel scale that the 256 samples see: the
// whole line, or less when the samples at their spacing fall short of it.
double SampledSpan(std::uint16_t ccdvirtpixel);

// The object's average width, which the default target value matches.
std::uint16_t NominalObjectWidth(std::uint16_t ccdvirtpixel);

// Where the object stands `seconds` after the start.
ObjectEdges ObjectAt(double seconds, std::uint16_t ccdvirtpixel);

// An object in the middle whose width drifts steadily: from its average
// width up by kDriftReach positions at positionsPerSecond, down to as far
// below, and up again; so a process that creeps away and back.
inline constexpr double kDriftReach = 150.0;
ObjectEdges DriftingObjectAt(double seconds, std::uint16_t ccdvirtpixel, int positionsPerSecond);

// Two objects shown in turn while calibrating, each for kCalibrationObjectHold
// seconds from the calibration's start. Their widths are 241 and 662
// positions; under a line of 14000/421 um per position through (241, 7960 um)
// they measure 7960 and 21960 um, the sizes the calibration panel starts with.
inline constexpr double kCalibrationObjectHold = 8.0;
inline constexpr std::uint16_t kCalibrationObjectWidths[2] = {241, 662};
ObjectEdges CalibrationObjectAt(double secondsSinceStart, std::uint16_t ccdvirtpixel);

// The video line of the object: sample i at virtual pixel k·i, k the
// spacing by ccdvirtpixel; each sample carries a few counts of noise.
LineSamples RenderLine(const ObjectEdges& object, std::uint16_t ccdvirtpixel, const Lighting& lighting,
                     Noise& noise);

}  // namespace tarnov::sim
