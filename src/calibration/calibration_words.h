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
// toward zero. Empty when slopeval lies outside 0 <= slopeval x multiplier
// < 65536 or interval outside -30000 <= interval < 35536 (NaN included).
std::optional<CalibrationWords> FittedWords(double slopeval, double interval, int multiplier);

}  // namespace tarnov
