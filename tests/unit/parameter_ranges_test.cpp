// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/parameter_ranges.h"

namespace tarnov {
namespace {

// Checks how parameter values are forced into range and how slope and offset are converted to and
// from 16-bit words. The table sets one field of a fresh ParameterSet, runs CorrectParameterSet on
// the whole set and reads the same field back, mostly at a limit or one step past it. The later
// tests cover what the table can't reach, then truncation, wrapping and the way back from a shown
// slope to its word.
struct CorrectionCase {
    const char* name;
    // A pointer to member, so one test body can write and read whichever field the row names.
    std::uint16_t ParameterSet::*field;
    std::uint16_t given;
    std::uint16_t expected;
};

class Correction : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(Correction, BringsTheValueIntoRange)
{
    const auto& c = GetParam();
    ParameterSet v;
    v.*c.field = c.given;
    // 1024 is the number of virtual pixels, the upper limit for tTol, deltaTol, eBeg and eEnd in
    // the table.
    CorrectParameterSet(v, 1024);
    EXPECT_EQ(v.*c.field, c.expected);
}

// A value out of range is not simply clamped. vThd 951 goes to the nearest limit, 950, but power
// 1001 falls back to 500 and eBeg 1025 to 1. Keep the rule of each field when adding rows. The
// names become part of the test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Correction,
    ::testing::Values(
        CorrectionCase{"power_above_1000_becomes_500", &ParameterSet::power, 1001, 500},
        CorrectionCase{"power_1000_stays", &ParameterSet::power, 1000, 1000},
        CorrectionCase{"rs232Mode_above_1_becomes_0", &ParameterSet::rs232Mode, 2, 0},
        CorrectionCase{"vThd_above_950", &ParameterSet::vThd, 951, 950},
        CorrectionCase{"vThd_below_50", &ParameterSet::vThd, 49, 50},
        CorrectionCase{"anaMode_8_becomes_0", &ParameterSet::anaMode, 8, 0},
        CorrectionCase{"polarity_above_1_becomes_1", &ParameterSet::polarity, 5, 1},
        CorrectionCase{"eMode_9_becomes_4", &ParameterSet::eMode, 9, 4},
        CorrectionCase{"tTol_above_virtual_pixels", &ParameterSet::tTol, 1025, 1024},
        CorrectionCase{"tTol_0_becomes_1", &ParameterSet::tTol, 0, 1},
        CorrectionCase{"deltaTol_above_virtual_pixels", &ParameterSet::deltaTol, 2000, 1024},
        CorrectionCase{"deltaTol_0_becomes_1", &ParameterSet::deltaTol, 0, 1},
        CorrectionCase{"eBeg_above_virtual_pixels_becomes_1", &ParameterSet::eBeg, 1025, 1},
        CorrectionCase{"eBeg_0_stays_0", &ParameterSet::eBeg, 0, 0},
        CorrectionCase{"eEnd_above_virtual_pixels", &ParameterSet::eEnd, 1025, 1024},
        CorrectionCase{"eEnd_0_becomes_1", &ParameterSet::eEnd, 0, 1},
        CorrectionCase{"average_above_1024", &ParameterSet::average, 1025, 1024},
        CorrectionCase{"slope_65535_becomes_neutral", &ParameterSet::slope, 65535, 1024},
        CorrectionCase{"slope_65534_stays", &ParameterSet::slope, 65534, 65534},
        CorrectionCase{"intersect_above_60000_becomes_neutral", &ParameterSet::intersect, 60001, 30000},
        CorrectionCase{"intersect_60000_stays", &ParameterSet::intersect, 60000, 60000},
        CorrectionCase{"tVal_is_never_checked", &ParameterSet::tVal, 65535, 65535},
        CorrectionCase{"opMode_is_never_checked", &ParameterSet::opMode, 9, 9},
        CorrectionCase{"trigMode_is_never_checked", &ParameterSet::trigMode, 65535, 65535}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Correction, HardwareModeAbove3Becomes3)
{
    // eHardware is an array, and a pointer to member can't name one of its elements, so this field
    // can't be a row of the table.
    ParameterSet v;
    v.eHardware[0] = 4;
    CorrectParameterSet(v, 1024);
    EXPECT_EQ(v.eHardware[0], 3);
}

TEST(Correction, NeutralSlopeIsTheSameWordForType104)
{
    ParameterSet v;
    v.slope = 65535;
    // The larger pixel count must not alter the neutral slope word. What changes with the sensor
    // type is its reading: 1024 / 512 shows as 2.0, 1024 / 1024 as 1.0.
    CorrectParameterSet(v, 1536);
    EXPECT_EQ(v.slope, 1024);
    EXPECT_FLOAT_EQ(ShownSlope(v.slope, SlopeMultiplier(104)), 2.0f);
    EXPECT_FLOAT_EQ(ShownSlope(v.slope, SlopeMultiplier(1)), 1.0f);
}

TEST(SlopeAndOffset, ConversionsTruncateTowardZero)
{
    // The product is about 1023.41, and the fraction is dropped.
    EXPECT_EQ(SlopeWord(1023.0 / 1024.0 + 0.0004, 1024), 1023);  // a little below 1.0
    EXPECT_EQ(SlopeWord(1.0, 1024), 1024);
    EXPECT_EQ(SlopeWord(2.0, 512), 1024);
    // The 30000 is added before truncating. Truncating -12.3 first would give -12 and the word
    // 29988. As it is, an offset of -12.3 reads back as -13.
    EXPECT_EQ(IntersectWord(static_cast<double>(-12.3f)), 30000 - 13);  // 29987.7 -> 29987
    EXPECT_EQ(IntersectWord(0.0), 30000);
    EXPECT_FLOAT_EQ(ShownOffset(29987), -13.0f);
    EXPECT_FLOAT_EQ(ShownOffset(0), -30000.0f);
}

TEST(SlopeAndOffset, WordsWrapModulo65536AndNeverOverflow)
{
    // The fraction goes first, then the low 16 bits are kept: 65537.9 becomes 65537 and then 1,
    // and -1.5 becomes -1 and then 65535.
    EXPECT_EQ(TruncatedWord(65536.0), 0);
    EXPECT_EQ(TruncatedWord(65537.9), 1);
    EXPECT_EQ(TruncatedWord(-1.5), 65535);
    // Converting NaN or a value too large for the integer type is undefined behaviour in C++, so
    // such input has to be dealt with before the cast.
    EXPECT_EQ(TruncatedWord(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TruncatedWord(1e300), 0xFFFF);  // saturated at the largest 32-bit value
    // Fits saturation at the smallest signed 32-bit value, 0x80000000, whose low 16 bits are zero.
    EXPECT_EQ(TruncatedWord(-1e300), 0);
}

TEST(SlopeAndOffset, ShownSlopeReadsBackToTheSameWord)
{
    // Both multipliers are powers of two, so dividing a 16-bit word by them is exact in a float
    // and truncation can't lose a step on the way back. The counter is 32 bits wide because a
    // 16-bit one could never exceed 0xFFFF and the loop would not end. Steps of 97 sample 676
    // words.
    for (int multiplier : {1024, 512})
        for (std::uint32_t word = 0; word <= 0xFFFF; word += 97)
            EXPECT_EQ(SlopeWord(ShownSlope(static_cast<std::uint16_t>(word), multiplier), multiplier), word)
                << word << " with M " << multiplier;
}

}  // namespace
}  // namespace tarnov
