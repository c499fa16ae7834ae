// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "model/calibration_words.h"
#include "model/parameter_ranges.h"
#include "platform/analysis/lin_fit.h"

namespace tarnov {
namespace {

using platform::LinFit;

struct Fit {
    int status = 1;
    double slope = -1.0;
    double intercept = -1.0;
    double mse = -1.0;
    std::vector<double> fitted;
};

Fit FitLine(const std::vector<double>& x, const std::vector<double>& y)
{
    Fit f;
    f.fitted.assign(x.size(), -1.0);
    f.status = LinFit(x.data(), y.data(), static_cast<int>(x.size()), f.fitted.data(), &f.slope, &f.intercept,
                      &f.mse);
    return f;
}

struct TwoPoints {
    const char* name;
    std::array<double, 2> x;
    std::array<double, 2> y;
    double slope;
    double intercept;
};

void PrintTo(const TwoPoints& c, std::ostream* os) { *os << c.name; }

class LinFitTwoPoints : public ::testing::TestWithParam<TwoPoints> {};

// Two points: the line runs through both, without error.
TEST_P(LinFitTwoPoints, RunsThroughBoth)
{
    const auto& c = GetParam();
    const Fit f = FitLine({c.x[0], c.x[1]}, {c.y[0], c.y[1]});
    ASSERT_EQ(f.status, 0);
    EXPECT_DOUBLE_EQ(f.slope, c.slope);
    EXPECT_NEAR(f.intercept, c.intercept, 1e-9);
    EXPECT_NEAR(f.fitted[0], c.y[0], 1e-9);
    EXPECT_NEAR(f.fitted[1], c.y[1], 1e-9);
    EXPECT_NEAR(f.mse, 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinFitTwoPoints,
    ::testing::Values(TwoPoints{"doubling", {100, 200}, {200, 400}, 2.0, 0.0},
                      TwoPoints{"start_values", {241, 662}, {7960, 21960}, 14000.0 / 421.0,
                                7960.0 - 241.0 * 14000.0 / 421.0},
                      TwoPoints{"points_in_reverse_order", {662, 241}, {21960, 7960}, 14000.0 / 421.0,
                                7960.0 - 241.0 * 14000.0 / 421.0},
                      TwoPoints{"falling_line", {10, 30}, {500, 100}, -20.0, 700.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinFit, MorePointsGiveTheLeastSquaresLineAndItsMeanSquaredError)
{
    const Fit f = FitLine({0, 1, 2, 3}, {1, 3, 2, 5});
    ASSERT_EQ(f.status, 0);
    EXPECT_NEAR(f.slope, 1.1, 1e-12);
    EXPECT_NEAR(f.intercept, 1.1, 1e-12);
    const std::vector<double> line{1.1, 2.2, 3.3, 4.4};
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_NEAR(f.fitted[i], line[i], 1e-12) << i;
    EXPECT_NEAR(f.mse, (0.01 + 0.64 + 1.69 + 0.36) / 4, 1e-12);
}

TEST(LinFit, RefusesWhatDefinesNoLineAndLeavesTheOutputsAlone)
{
    const struct {
        std::vector<double> x;
        std::vector<double> y;
        int status;
    } cases[] = {
        {{}, {}, platform::kErrTooFewPoints},
        {{5}, {7}, platform::kErrTooFewPoints},
        {{300, 300}, {100, 200}, platform::kErrEqualX},
        {{4, 4, 4}, {1, 2, 3}, platform::kErrEqualX},
    };
    for (const auto& c : cases) {
        const Fit f = FitLine(c.x, c.y);
        EXPECT_EQ(f.status, c.status) << c.x.size() << " points";
        EXPECT_LT(f.status, 0);
        EXPECT_EQ(f.slope, -1.0);
        EXPECT_EQ(f.intercept, -1.0);
        EXPECT_EQ(f.mse, -1.0);
        EXPECT_EQ(f.fitted, std::vector<double>(c.x.size(), -1.0));
    }
}

struct WordsCase {
    const char* name;
    double slopeval;
    double interval;
    int multiplier;
    std::optional<CalibrationWords> words;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class CalibrationWordsTable : public ::testing::TestWithParam<WordsCase> {};

TEST_P(CalibrationWordsTable, TruncatesOrRefuses)
{
    const auto& c = GetParam();
    EXPECT_EQ(FittedWords(c.slopeval, c.interval, c.multiplier), c.words);
}

constexpr double kStartSlope = 14000.0 / 421.0;
constexpr double kStartIntercept = 7960.0 - 241.0 * kStartSlope;  // -54.25...
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationWordsTable,
    ::testing::Values(
        WordsCase{"doubling", 2.0, 0.0, 1024, CalibrationWords{2048, 30000}},
        WordsCase{"doubling_type_104", 2.0, 0.0, 512, CalibrationWords{1024, 30000}},
        WordsCase{"start_values_truncate_toward_zero", kStartSlope, kStartIntercept, 1024,
                  CalibrationWords{34052, 29945}},
        WordsCase{"slope_0", 0.0, 0.0, 1024, CalibrationWords{0, 30000}},
        WordsCase{"slope_highest_kept", 65534.9 / 1024, 0.0, 1024, CalibrationWords{65534, 30000}},
        WordsCase{"slope_word_65535_reads_back_neutral_refused", 65535.0 / 1024, 0.0, 1024, std::nullopt},
        WordsCase{"slope_64_refused", 64.0, 0.0, 1024, std::nullopt},
        WordsCase{"slope_64_fits_type_104", 64.0, 0.0, 512, CalibrationWords{32768, 30000}},
        WordsCase{"slope_128_refused_type_104", 128.0, 0.0, 512, std::nullopt},
        WordsCase{"negative_slope_refused", -0.0001, 0.0, 1024, std::nullopt},
        WordsCase{"intercept_lowest", 1.0, -30000.0, 1024, CalibrationWords{1024, 0}},
        WordsCase{"intercept_below_lowest_refused", 1.0, -30000.5, 1024, std::nullopt},
        WordsCase{"intercept_highest_kept", 1.0, 30000.9, 1024, CalibrationWords{1024, 60000}},
        WordsCase{"intercept_word_above_60000_reads_back_neutral_refused", 1.0, 30001.0, 1024, std::nullopt},
        WordsCase{"nan_refused", kNaN, 0.0, 1024, std::nullopt},
        WordsCase{"infinite_intercept_refused", 1.0, -kInf, 1024, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// What the panel shows once the sensor echoes the words: the truncated
// intercept of the start values reads -55, not -54.
TEST(CalibrationWords, EchoedWordsShowTheTruncatedValues)
{
    const auto start = FittedWords(kStartSlope, kStartIntercept, 1024);
    ASSERT_TRUE(start);
    EXPECT_EQ(ShownOffset(start->intersect), -55.0f);
    const auto doubling = FittedWords(2.0, 0.0, 512);
    ASSERT_TRUE(doubling);
    EXPECT_EQ(ShownSlope(doubling->slope, 512), 2.0f);
    EXPECT_EQ(ShownOffset(doubling->intersect), 0.0f);
}

}  // namespace
}  // namespace tarnov
