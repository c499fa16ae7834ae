// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/calibration_words.h"

#include "app/parameter_ranges.h"

namespace tarnov {
namespace {

// Checks both values of a fitted line as doubles before either becomes a word, so one bad value
// refuses the pair.
constexpr double kWordLimit = 65536.0;

// Written so that NaN fails.
bool FitsWord(double value)
{
    // 65535.9 passes and truncates to 65535; -0.5 is refused.
    return value >= 0.0 && value < kWordLimit;
}

}  // namespace

std::optional<CalibrationWords> FittedWords(double slopeval, double interval, int multiplier)
{
    if (!FitsWord(slopeval * multiplier) || !FitsWord(YOFFSET + interval))
        return std::nullopt;
    return CalibrationWords{SlopeWord(slopeval, multiplier), IntersectWord(interval)};
}

}  // namespace tarnov
