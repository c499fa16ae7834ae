// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/calibration_words.h"

#include "model/parameter_ranges.h"

namespace tarnov {
namespace {

// Whether value truncates to a word no greater than largest, one that a
// parameter set keeps as it is. Written so that NaN fails.
bool FitsWord(double value, std::uint16_t largest)
{
    return value >= 0.0 && value < largest + 1.0;
}

}  // namespace

std::optional<CalibrationWords> FittedWords(double slopeval, double interval, int multiplier)
{
    if (!FitsWord(slopeval * multiplier, kLargestKeptSlopeWord) || !FitsWord(YOFFSET + interval, kLargestKeptIntersectWord))
        return std::nullopt;
    return CalibrationWords{SlopeWord(slopeval, multiplier), IntersectWord(interval)};
}

}  // namespace tarnov
