// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameter_ranges.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnov {
namespace {

// Replaces out-of-range parameters in place and converts between the slope and intercept words and
// the figures shown for them. The correction works through small helpers that touch a value only
// when it breaks its limit, with the sensor's pixel count as the limit for edges and tolerances.
// Both conversions to a word end in TruncatedWord, so they share one rule for fractions,
// wrap-around and NaN. The slope conversions need the multiplier that SlopeMultiplier gives for
// the sensor type.
constexpr std::uint16_t kTypeWithHalfSlope = 104;

void ReplaceAbove(std::uint16_t& value, std::uint16_t limit, std::uint16_t replacement)
{
    if (value > limit)
        value = replacement;
}

void ReplaceBelow(std::uint16_t& value, std::uint16_t limit, std::uint16_t replacement)
{
    if (value < limit)
        value = replacement;
}

void ReplaceZero(std::uint16_t& value, std::uint16_t replacement)
{
    if (value == 0)
        value = replacement;
}

}  // namespace

void CorrectParameterSet(ParameterSet& v, std::uint16_t ccdvirtpixel)
{
    ReplaceAbove(v.power, 1000, 500);
    ReplaceAbove(v.rs232Mode, 1, 0);
    ReplaceAbove(v.vThd, 950, 950);
    ReplaceBelow(v.vThd, 50, 50);
    ReplaceAbove(v.anaMode, 7, 0);
    ReplaceAbove(v.polarity, 1, 1);
    ReplaceAbove(v.eMode, 4, 4);
    ReplaceAbove(v.tTol, ccdvirtpixel, ccdvirtpixel);
    // Zero is replaced after the upper limit, so with a ccdvirtpixel of 0 the tolerance still ends
    // at 1 and not at 0.
    ReplaceZero(v.tTol, 1);
    ReplaceAbove(v.deltaTol, ccdvirtpixel, ccdvirtpixel);
    ReplaceZero(v.deltaTol, 1);
    ReplaceAbove(v.eBeg, ccdvirtpixel, 1);
    ReplaceAbove(v.eEnd, ccdvirtpixel, ccdvirtpixel);
    ReplaceZero(v.eEnd, 1);
    ReplaceAbove(v.eHardware[0], 3, 3);
    ReplaceAbove(v.average, 1024, 1024);
    ReplaceAbove(v.slope, kLargestKeptSlopeWord, SLOPEMULTI);  // also for type 104: the neutral word of the others
    ReplaceAbove(v.intersect, kLargestKeptIntersectWord, YOFFSET);
}

int SlopeMultiplier(std::uint16_t ccdtype)
{
    return ccdtype == kTypeWithHalfSlope ? SLOPEMULTI_512 : SLOPEMULTI;
}

double LargestShownSlope(int multiplier)
{
    return static_cast<double>(kLargestKeptSlopeWord) / multiplier;
}

float ShownSlope(std::uint16_t slope, int multiplier)
{
    return static_cast<float>(slope) / static_cast<float>(multiplier);
}

float ShownOffset(std::uint16_t intersect)
{
    // Subtracts as int, so a word below YOFFSET gives a negative offset: 29000 gives -1000.
    return static_cast<float>(static_cast<int>(intersect) - YOFFSET);
}

std::uint16_t TruncatedWord(double value)
{
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    // Converting a double that does not fit the integer is undefined, so it is clamped first. NaN
    // would slip through both comparisons, hence the test before.
    const double clamped = value < kLow ? kLow : value > kHigh ? kHigh : value;
    const auto truncated = static_cast<std::int32_t>(clamped);  // toward zero
    // The unsigned step makes negatives wrap modulo 65536: -1.5 truncates to -1 and becomes 65535.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(truncated) & 0xFFFFu);
}

std::uint16_t SlopeWord(double shownSlope, int multiplier)
{
    return TruncatedWord(static_cast<double>(multiplier) * shownSlope);
}

std::uint16_t IntersectWord(double shownOffset)
{
    // The cut comes after the addition: -0.5 makes 29999.5, so the word is 29999, which shows as
    // -1.
    return TruncatedWord(YOFFSET + shownOffset);
}

}  // namespace tarnov
