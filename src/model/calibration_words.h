// SPDX-License-Identifier: GPL-3.0-or-later
// The slope and intersect words of a fitted line, refused when a value does
// not fit its word instead of being sent wrapped. Pure.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnov {

struct CalibrationWords {
    std::uint16_t slope = 0;
    std::uint16_t intersect = 0;

    friend bool operator==(const CalibrationWords&, const CalibrationWords&) = default;
};

// slope = slopeval x multiplier, intersect = 30000 + interval, both truncated
// toward zero. Empty when a word is negative or larger than a parameter set
// keeps (slope 65534, intersect 60000: -30000 <= interval < 30001), NaN
// included, so a stored calibration always reads back as it was fitted.
std::optional<CalibrationWords> FittedWords(double slopeval, double interval, int multiplier);

}  // namespace tarnov
