// SPDX-License-Identifier: GPL-3.0-or-later
// Range corrections of a parameter set that came from the sensor or a file,
// and the conversions between the slope and intercept words and the values
// the panels show. Pure: no Qt.
#pragma once

#include <cstdint>

#include "model/parameter_set.h"

namespace tarnov {

// The largest slope and intercept words a parameter set keeps: 65535 reads
// back as the neutral slope, an intercept word above 60000 as the neutral
// intercept.
inline constexpr std::uint16_t kLargestKeptSlopeWord = 0xFFFE;
inline constexpr std::uint16_t kLargestKeptIntersectWord = 60000;

// Brings every parameter into range, in the order the checks must run.
// Out-of-range values become a safe default, not always the nearest limit.
void CorrectParameterSet(ParameterSet& vars, std::uint16_t ccdvirtpixel);

// The slope multiplier M: 512 for sensor type 104, 1024 for every other type.
int SlopeMultiplier(std::uint16_t ccdtype);

// Shown slope = slope / M in single precision; shown offset = intersect - 30000.
float ShownSlope(std::uint16_t slope, int multiplier);
float ShownOffset(std::uint16_t intersect);

// Truncates toward zero and keeps the low 16 bits, as the sensor's words
// wrap. Values beyond any 32-bit integer (and NaN) saturate first instead of
// being undefined.
std::uint16_t TruncatedWord(double value);

// The largest shown slope whose word is kept: under 64 for M = 1024, under
// 128 for M = 512.
double LargestShownSlope(int multiplier);

// M x shown slope and 30000 + shown offset, both truncated (not rounded).
std::uint16_t SlopeWord(double shownSlope, int multiplier);
std::uint16_t IntersectWord(double shownOffset);

}  // namespace tarnov
