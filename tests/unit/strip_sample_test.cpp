// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "display/strip_sample.h"
#include "platform/analysis/array_shift.h"

namespace tarnov {
namespace {

// Checks the arithmetic behind the strip chart: limits and zoom range of a sample, the fifth
// trace, the rolling history and the array shift. Measurement fixes anaMax at 777 and anaMin at
// 111, apart from the measured values used, so the fifth trace shows which field it came from.
MeasurementValues Measurement(std::uint16_t tVal, std::uint16_t tol, std::uint16_t value)
{
    MeasurementValues m;
    m.tVal = tVal;
    m.tol = tol;
    m.Mvalue = value;
    m.anaMax = 777;
    m.anaMin = 111;
    return m;
}

TEST(StripSample, LimitsAndZoomRanges)
{
    struct Case {
        std::uint16_t tVal, tol, tTol, value, virt;
        int upper, lower, bottom, top;
    };
    // First row: the limits are 512 + 10 and 512 - 10. The zoom reaches 30 below the lower limit,
    // to 472, and 50 above the measured value, to 650. In the wide rows the margin is 100.
    // Everything stays within 1 and virt - 1, so 1000 + 50 becomes 1023.
    for (const Case c : {
             Case{512, 10, 10, 600, 1024, 522, 502, 472, 650},   // narrow rule, value above
             Case{512, 10, 10, 400, 1024, 522, 502, 350, 552},   // narrow rule, value below
             Case{512, 100, 100, 512, 1024, 612, 412, 312, 712}, // wide rule
             Case{512, 100, 100, 800, 1024, 612, 412, 312, 900},
             Case{30, 50, 50, 30, 1024, 80, 1, 1, 130},          // tol above tVal
             Case{1000, 50, 50, 1000, 1024, 1023, 950, 900, 1023},
         }) {
        const StripSample s = MakeStripSample(Measurement(c.tVal, c.tol, c.value), 0, c.tTol, c.virt);
        EXPECT_EQ(s.upper, c.upper) << c.tVal << "/" << c.tol;
        EXPECT_EQ(s.lower, c.lower) << c.tVal << "/" << c.tol;
        EXPECT_EQ(s.zoomBottom, c.bottom) << c.tVal << "/" << c.tol;
        EXPECT_EQ(s.zoomTop, c.top) << c.tVal << "/" << c.tol;
        EXPECT_EQ(s.target, c.tVal);
        EXPECT_EQ(s.value, c.value) << "the measured value is never clamped";
    }
}

TEST(StripSample, FifthTraceByAnalogMode)
{
    MeasurementValues m = Measurement(500, 10, 505);
    for (const auto& [mode, expected] : std::vector<std::pair<std::uint16_t, int>>{
             {0, 505}, {1, 505}, {4, 505}, {7, 505}, {2, 777}, {5, 777}, {3, 111}, {6, 111}, {8, 0}, {9, 0}})
        EXPECT_EQ(AnalogTraceValue(m, mode, 1024), expected) << "anaMode " << mode;
    // 1023 is virt - 1, the value anaMin holds after a reset and before any measurement.
    m.anaMin = 1023;
    EXPECT_EQ(AnalogTraceValue(m, 3, 1024), 1) << "a reset minimum shows as 1";
}

TEST(StripSample, HistoryDropsTheOldestAndAppendsTheNewest)
{
    StripHistory history{};
    // The history holds 100 samples of five values, so the 101st pushes out the first. The last
    // two fields, the zoom range, are not stored.
    for (int i = 1; i <= 101; ++i)
        AppendStripSample(history, StripSample{i, i + 1, i + 2, i + 3, i + 4, 0, 0});
    EXPECT_EQ(history[0], 2.0) << "sample 1 has gone";
    EXPECT_EQ(history[495], 101.0);
    EXPECT_EQ(history[499], 105.0);
}

TEST(ArrayShift, ShiftsBothWaysFillsWithZeroAndRefusesBadSizes)
{
    std::array<double, 5> a{1, 2, 3, 4, 5};
    // Source and target are the same array, so the shift must not overwrite elements it has yet to
    // move. A negative count moves towards the front.
    EXPECT_EQ(platform::Shift(a.data(), 5, -2, a.data()), 0);
    EXPECT_EQ(a, (std::array<double, 5>{3, 4, 5, 0, 0}));
    EXPECT_EQ(platform::Shift(a.data(), 5, 1, a.data()), 0);
    EXPECT_EQ(a, (std::array<double, 5>{0, 3, 4, 5, 0}));
    std::array<double, 5> out{};
    EXPECT_EQ(platform::Shift(a.data(), 5, 0, out.data()), 0);
    EXPECT_EQ(out, a);
    // A shift by the full length is refused; it does not return an array of zeros.
    EXPECT_EQ(platform::Shift(a.data(), 5, 5, out.data()), platform::kErrShiftTooFar);
    EXPECT_EQ(platform::Shift(a.data(), 0, 1, out.data()), platform::kErrArraySize);
    EXPECT_EQ(platform::Copy1D(a.data(), 0, out.data()), platform::kErrArraySize);
}

}  // namespace
}  // namespace tarnov
