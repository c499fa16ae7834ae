// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/statistics_csv.h"
#include "model/quality_statistics.h"
#include "model/statistics_text.h"

namespace tarnov {
namespace {

// umValue follows Mvalue on another scale and offset, so a mix-up of the two shows.
constexpr std::int32_t kUmOffset = 70000;
// Positive, so the largest Mvalue also gives the largest umValue.
constexpr int kUmScale = 7;

// Builds a reply whose two readings are linked by a fixed line: Mvalue 200 gives umValue 70000 + 7
// * 200 = 71400.
MeasurementValues Reply(std::uint16_t mvalue, std::uint16_t tVal, std::uint16_t tol)
{
    MeasurementValues m;
    m.Mvalue = mvalue;
    m.umValue = kUmOffset + kUmScale * mvalue;
    m.tVal = tVal;
    m.tol = tol;
    return m;
}

// Uses one band for all values, since a change of band would restart the count.
QualityStatistics Of(const std::vector<std::uint16_t>& values, std::uint16_t tVal, std::uint16_t tol)
{
    QualityStatistics q;
    for (const std::uint16_t v : values)
        q.Add(Reply(v, tVal, tol));
    return q;
}

// Compares two values that may both be undefined; one defined and the other not is a failure.
void ExpectNear(std::optional<double> actual, std::optional<double> expected, const std::string& what)
{
    // A failed ASSERT leaves this helper but not the test that called it, and keeps the code below
    // from reading an empty value.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        // The tolerance is relative above 1 and absolute below it, so an expected 0 can still be
        // matched.
        EXPECT_NEAR(*actual, *expected, 1e-6 * std::max(1.0, std::abs(*expected))) << what;
    }
}

TEST(QualityStatistics, KnownDataSets)
{
    // Marks a result that must be undefined, as opposed to 0.
    const std::optional<double> none;
    struct Case {
        const char* name;
        std::vector<std::uint16_t> values;
        std::uint16_t tVal, tol;
        std::optional<double> mean, s;
        std::int64_t outOfBand;
        std::optional<double> cp, cpk;
    };
    // s, Cp and Cpk worked out by hand: s = sqrt(sum (x - mean)² / (n - 1)),
    // Cp = 2 tol / 6s, Cpk = min(USL - mean, mean - LSL) / 3s.
    for (const Case& c : {
             // A deviation needs two values, and Cp and Cpk also need one above zero, so the
             // constant set has s = 0 but neither index. Off centre: the squares sum to 32 and the
             // band is 3 to 9, so one value is out and the lower side, 5 - 3 = 2, decides Cpk. The
             // last band runs from -5 to 15; with unsigned limits -5 would wrap to a large number.
             Case{"no values", {}, 200, 10, none, none, 0, none, none},
             Case{"one value", {200}, 200, 10, 200.0, none, 0, none, none},
             Case{"constant", {200, 200, 200, 200}, 200, 10, 200.0, 0.0, 0, none, none},
             Case{"two values", {195, 205}, 200, 10, 200.0, std::sqrt(50.0), 0, 20 / (6 * std::sqrt(50.0)),
                  10 / (3 * std::sqrt(50.0))},
             Case{"all below the band", {100, 102, 104}, 200, 10, 102.0, 2.0, 3, 20.0 / 12, (102.0 - 190) / 6},
             Case{"all above the band", {300, 302, 304}, 200, 10, 302.0, 2.0, 3, 20.0 / 12, (210.0 - 302) / 6},
             Case{"off centre", {2, 4, 4, 4, 5, 5, 7, 9}, 6, 3, 5.0, std::sqrt(32.0 / 7), 1,
                  6 / (6 * std::sqrt(32.0 / 7)), 2 / (3 * std::sqrt(32.0 / 7))},
             Case{"the limits belong to the band", {190, 210}, 200, 10, 200.0, std::sqrt(200.0), 0,
                  20 / (6 * std::sqrt(200.0)), 10 / (3 * std::sqrt(200.0))},
             Case{"one past each limit", {189, 211}, 200, 10, 200.0, std::sqrt(242.0), 2,
                  20 / (6 * std::sqrt(242.0)), 10 / (3 * std::sqrt(242.0))},
             Case{"no tolerance", {200, 201}, 200, 0, 200.5, std::sqrt(0.5), 1, 0.0, -0.5 / (3 * std::sqrt(0.5))},
             Case{"band below zero", {0, 2}, 5, 10, 1.0, std::sqrt(2.0), 0, 20 / (6 * std::sqrt(2.0)),
                  6 / (3 * std::sqrt(2.0))},
         }) {
        const QualityStatistics q = Of(c.values, c.tVal, c.tol);
        EXPECT_EQ(q.count(), static_cast<std::int64_t>(c.values.size())) << c.name;
        ExpectNear(q.mvalue().mean(), c.mean, std::string(c.name) + ": mean");
        ExpectNear(q.mvalue().sampleStdDev(), c.s, std::string(c.name) + ": s");
        EXPECT_EQ(q.outOfBand(), c.outOfBand) << c.name;
        ExpectNear(q.cp(), c.cp, std::string(c.name) + ": Cp");
        ExpectNear(q.cpk(), c.cpk, std::string(c.name) + ": Cpk");
        // Carries an expected Mvalue result over to umValue. The offset moves the mean but not the
        // spread, so the deviation is passed with offset 0.
        const auto scaled = [](std::optional<double> v, double offset) {
            return v ? std::optional<double>(offset + kUmScale * *v) : std::nullopt;
        };
        ExpectNear(q.umValue().mean(), scaled(c.mean, kUmOffset), std::string(c.name) + ": umValue mean");
        ExpectNear(q.umValue().sampleStdDev(), scaled(c.s, 0), std::string(c.name) + ": umValue s");
        // An empty set has no smallest element, and reading the iterators returned for it would be
        // undefined.
        if (!c.values.empty()) {
            const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
            EXPECT_EQ(q.mvalue().min(), static_cast<double>(*lo)) << c.name;
            EXPECT_EQ(q.mvalue().max(), static_cast<double>(*hi)) << c.name;
            EXPECT_EQ(q.umValue().max(), static_cast<double>(kUmOffset + kUmScale * *hi)) << c.name;
        }
    }
}

// 1e9 plus a spread of ±0.5: the sum of squares (1e25 for 1e7 values) keeps
// no digit of the variance (0.08 each), so the textbook formula says nothing;
// Welford's must agree with a two-pass sum in long double.
TEST(QualityStatistics, TenMillionValuesOfALargeOffsetKeepTheirSmallSpread)
{
    constexpr std::int64_t kValues = 10'000'000;
    // 7919 has no factor in common with 1000, so the remainders run through all of 0 to 999 before
    // repeating. The product reaches about 7.9e10, which is why the index has 64 bits.
    const auto value = [](std::int64_t i) { return 1e9 + static_cast<double>((i * 7919) % 1000) / 1000.0 - 0.5; };

    RunningStatistics running;
    // These two sums feed the textbook formula, which is expected to fail here.
    double sum = 0.0;
    double squares = 0.0;
    long double referenceSum = 0.0L;
    for (std::int64_t i = 0; i < kValues; ++i) {
        const double x = value(i);
        running.Add(x);
        sum += x;
        squares += x * x;
        referenceSum += x;
    }
    const long double referenceMean = referenceSum / kValues;
    // The second pass computes the values again, so ten million of them need not be stored.
    long double deviations = 0.0L;
    for (std::int64_t i = 0; i < kValues; ++i)
        deviations += (value(i) - referenceMean) * (value(i) - referenceMean);
    const double referenceS = static_cast<double>(std::sqrt(deviations / (kValues - 1)));

    const double naiveVariance = (squares - sum * sum / kValues) / (kValues - 1);
    // Rounding can push the computed variance below zero, which would make the root NaN.
    const double naiveS = std::sqrt(std::max(naiveVariance, 0.0));
    // Checks the test itself: if the textbook formula came close, this data could not tell the two
    // methods apart.
    EXPECT_GT(std::abs(naiveS - referenceS) / referenceS, 0.1) << "the data set is one the textbook formula fails on";

    ASSERT_EQ(running.count(), kValues);
    EXPECT_NEAR(*running.mean(), static_cast<double>(referenceMean), 1e-6);
    EXPECT_NEAR(*running.sampleStdDev() / referenceS, 1.0, 1e-7);
    // Exact, since the extremes are values that were added, not results of arithmetic on them. The
    // maximum is written in the same order of operations as the generator, so it rounds the same
    // way.
    EXPECT_EQ(running.min(), 1e9 - 0.5);
    EXPECT_EQ(running.max(), 1e9 + 999 / 1000.0 - 0.5);
}

TEST(QualityStatistics, ABandChangeRestartsAndResetKeepsTheBand)
{
    using Added = QualityStatistics::Added;
    struct Step {
        const char* what;
        bool reset;  // press Reset before this reply
        std::uint16_t mvalue, tVal, tol;
        Added added;
        std::int64_t count;
        double mean;
    };
    // One object goes through all the steps, so each expected count and mean depends on the steps
    // before it.
    QualityStatistics q;
    // The reply that brings a new band is the first value of the new count: after 100 and 110, the
    // reply 130 under 125 ± 10 gives count 1 and mean 130. After a Reset there is nothing left to
    // discard, so even another band is reported as Counted.
    for (const Step& s : {
             Step{"the first reply starts the count", false, 100, 120, 10, Added::Counted, 1, 100},
             Step{"same band", false, 110, 120, 10, Added::Counted, 2, 105},
             Step{"tVal changed", false, 130, 125, 10, Added::Restarted, 1, 130},
             Step{"same band again", false, 140, 125, 10, Added::Counted, 2, 135},
             Step{"tol changed", false, 150, 125, 11, Added::Restarted, 1, 150},
             Step{"after Reset, same band", true, 160, 125, 11, Added::Counted, 1, 160},
             Step{"after Reset, another band", true, 170, 120, 10, Added::Counted, 1, 170},
         }) {
        if (s.reset) {
            q.Reset();
            EXPECT_EQ(q.count(), 0) << s.what;
        }
        EXPECT_EQ(q.Add(Reply(s.mvalue, s.tVal, s.tol)), s.added) << s.what;
        EXPECT_EQ(q.count(), s.count) << s.what;
        EXPECT_EQ(q.mvalue().mean(), s.mean) << s.what;
        EXPECT_EQ(q.band(), (Band{s.tVal, s.tol})) << s.what;
        // The lines below read through it, so the test stops if there is no histogram.
        ASSERT_TRUE(q.histogram()) << s.what;
        // Values beyond the bins count too, so the sum must equal the number of replies since the
        // restart.
        std::int64_t inBins = q.histogram()->below() + q.histogram()->above();
        for (int bin = 0; bin < q.histogram()->bins(); ++bin)
            inBins += q.histogram()->count(bin);
        EXPECT_EQ(inBins, s.count) << s.what << ": the histogram restarts with the statistics";
    }
}

TEST(BandHistogram, WholeBinsAroundTheBand)
{
    // A band, the bins it should lead to, and sample values with the bin each falls into.
    struct Case {
        Band band;
        int from, width, bins;
        std::vector<std::pair<int, int>> valueToBin;  // bin -1: below, bins: above
    };
    // The bins cover three tolerances to either side, but at least 12. For 200 ± 10 that is 61
    // values, one too many for 60 bins of 1, so the width is 2 and the last bin runs to 231. For
    // 30000 ± 1000 it is 6,001 values: width 100 would need 61 bins, so it becomes 101, and 60
    // bins reach 33059.
    for (const Case& c : {
             // ±30 around 200: 61 values in bins of 2
             Case{{200, 10}, 170, 2, 31, {{169, -1}, {170, 0}, {171, 0}, {172, 1}, {200, 15}, {231, 30}, {232, 31}}},
             // no tolerance: still ±12, one value a bin
             Case{{200, 0}, 188, 1, 25, {{187, -1}, {188, 0}, {200, 12}, {212, 24}, {213, 25}}},
             // a wide band: no more than 60 bins, every value of ±3 tol in them
             Case{{30000, 1000}, 27000, 101, 60, {{26999, -1}, {27000, 0}, {27100, 0}, {27101, 1}, {33059, 59},
                                                  {33060, 60}}},
             // a band reaching below zero
             Case{{5, 10}, -25, 2, 31, {{0, 12}, {-25, 0}, {-26, -1}}},
         }) {
        BandHistogram h(c.band);
        EXPECT_EQ(h.binFrom(0), c.from) << c.band.target << "±" << c.band.tolerance;
        EXPECT_EQ(h.binWidth(), c.width) << c.band.target << "±" << c.band.tolerance;
        EXPECT_EQ(h.bins(), c.bins) << c.band.target << "±" << c.band.tolerance;
        EXPECT_LE(h.bins(), BandHistogram::kMaxBins);
        // Rounding the width up may carry the last bin past the span, but it must never end short
        // of it.
        EXPECT_GE(h.binTo(h.bins() - 1), c.band.target + std::max(3 * c.band.tolerance, BandHistogram::kMinHalfSpan));
        for (const auto& [value, bin] : c.valueToBin) {
            // A new histogram for each value, so that a count of 1 can come from this value alone.
            BandHistogram one(c.band);
            one.Add(value);
            const std::int64_t expectedBelow = bin < 0 ? 1 : 0;
            const std::int64_t expectedAbove = bin >= c.bins ? 1 : 0;
            EXPECT_EQ(one.below(), expectedBelow) << value;
            EXPECT_EQ(one.above(), expectedAbove) << value;
            // Outside this range the number stands for below or above and is no index of a bin.
            if (bin >= 0 && bin < c.bins) {
                EXPECT_EQ(one.count(bin), 1) << value;
                EXPECT_GE(value, one.binFrom(bin)) << value;
                EXPECT_LE(value, one.binTo(bin)) << value;
            }
        }
    }
}

TEST(StatisticsText, UndefinedValuesShowAsADashNeverInfOrNan)
{
    struct Case {
        const char* name;
        std::vector<std::uint16_t> values;
        std::vector<std::string> mvalueColumn;  // count, mean, s, min, max, out of band, Cp, Cpk
    };
    // With no values there is no share either, so out of band shows a bare 0. A constant set has s
    // = 0.000 but no Cp or Cpk. For 195 and 205 both are 10 / (3 * 7.071) = 0.471. Cpk may be
    // negative: with the mean at 102 and the lower limit at 190 it is -88 / 6 = -14.667.
    for (const Case& c : {
             Case{"no values", {}, {"0", "—", "—", "—", "—", "0", "—", "—"}},
             Case{"one value", {200}, {"1", "200.000", "—", "200", "200", "0 (0.0 %)", "—", "—"}},
             Case{"constant", {200, 200}, {"2", "200.000", "0.000", "200", "200", "0 (0.0 %)", "—", "—"}},
             Case{"two values", {195, 205},
                  {"2", "200.000", "7.071", "195", "205", "0 (0.0 %)", "0.471", "0.471"}},
             Case{"all out", {100, 102, 104},
                  {"3", "102.000", "2.000", "100", "104", "3 (100.0 %)", "1.667", "-14.667"}},
         }) {
        const auto lines = StatisticsLines(Of(c.values, 200, 10));
        // The loop indexes both lists by the same number, so their sizes must match first.
        ASSERT_EQ(lines.size(), c.mvalueColumn.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].mvalue, c.mvalueColumn[i]) << c.name << ": " << lines[i].label;
        const std::string summary = StatisticsSummary(Of(c.values, 200, 10));
        // A division by zero printed as it stands would show up as one of these two words.
        EXPECT_EQ(summary.find("inf"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("nan"), std::string::npos) << summary;
    }
    EXPECT_EQ(BandChangeText({120, 10}, {125, 10}), "Restarted: the band changed from 120 ± 10 to 125 ± 10");
    EXPECT_EQ(BandText(std::nullopt), "—");
    EXPECT_EQ(BandText(Band{120, 10}), "120 ± 10 (110 to 130)");
}

// Describes a run for the comment lines of the exports. The title is deliberately a wrong one: the
// statistics exports must write their own in its place.
ExportDescription Described()
{
    ExportDescription d;
    d.title = "not the statistics' title";
    d.program = "tarnov-derar 2.4b";
    d.sensorType = "ccdtype 1";
    d.firmware = "FW 2.40";
    d.port = "/dev/ttyUSB0";
    // Milliseconds since 1970 in UTC and an offset in seconds. 04:05:06.789 UTC plus one hour
    // gives the 05:05:06.789+01:00 expected below.
    d.started = {1797653106789, 3600};
    return d;
}

// The '#' lines of text, and the table after them.
std::pair<std::string, std::string> CommentsAndTable(const std::string& text)
{
    // Moves from line start to line start for as long as the line begins with '#', so each comment
    // line has to end in a newline. A '#' further along in a line is not looked at.
    std::size_t table = 0;
    while (text.compare(table, 1, "#") == 0)
        table = text.find('\n', table) + 1;
    return {text.substr(0, table), text.substr(table)};
}

TEST(StatisticsCsv, TheSummaryAsNamedValuesAndTheHistogramAsATableOfItsOwn)
{
    // Deviations -15, -5, 20 from the mean 210: s = sqrt(650 / 2).
    const QualityStatistics q = Of({195, 205, 230}, 200, 0);
    const auto [summaryComments, summary] = CommentsAndTable(StatisticsSummaryCsv(q, Described()));
    // Compares the text up to the sensor type exactly, which also shows that the title passed in
    // was not used.
    EXPECT_EQ(summaryComments.substr(0, summaryComments.find("# sensor_type")),
              "# TARNOV quality statistics\n# program: tarnov-derar 2.4b\n# started: 2026-12-19T05:05:06.789+01:00\n");
    EXPECT_NE(summaryComments.find("\n# port: /dev/ttyUSB0\n"), std::string::npos) << summaryComments;
    // A tolerance of 0 makes both limits 200, so all three values are out of band, the share is 1
    // and Cp is 0. The umValue results follow the fixed line: the mean is 70000 + 7 * 210 = 71470,
    // and the deviation is 7 times that of Mvalue.
    EXPECT_EQ(summary,
              "name,value\n"
              "tVal_px,200\n"
              "tol_px,0\n"
              "lower_limit_px,200\n"
              "upper_limit_px,200\n"
              "count,3\n"
              "Mvalue_mean_px,210\n"
              "Mvalue_s_px,18.027756377319946\n"  // sqrt(325)
              "Mvalue_min_px,195\n"
              "Mvalue_max_px,230\n"
              "umValue_mean_um,71470\n"
              "umValue_s_um,126.19429464123962\n"  // 7 sqrt(325)
              "umValue_min_um,71365\n"
              "umValue_max_um,71610\n"
              "out_of_band,3\n"
              "out_of_band_share,1\n"
              "Cp,0\n"
              "Cpk,-0.18490006540840973\n");  // -10 / (3 sqrt(325))

    const auto [histogramComments, histogram] = CommentsAndTable(StatisticsHistogramCsv(q, Described()));
    EXPECT_EQ(histogramComments.substr(0, histogramComments.find('\n')),
              "# TARNOV quality statistics: histogram of Mvalue");
    // Without a tolerance the bins run from 188 to 212, one value each. The first row counts what
    // lies below them and has no lower end, so its from_px is empty.
    const std::string expectedStart = "from_px,to_px,count\n,187,0\n188,188,0\n";
    EXPECT_EQ(histogram.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(histogram.find("\n195,195,1\n"), std::string::npos);
    EXPECT_NE(histogram.find("\n205,205,1\n"), std::string::npos);
    // The closing row is open at the top in the same way and holds the 230.
    const std::string expectedEnd = "212,212,0\n213,,1\n";
    EXPECT_EQ(histogram.substr(histogram.size() - expectedEnd.size()), expectedEnd)
        << "230 lies above the histogram's range";
}

TEST(StatisticsCsv, BeforeAnyValueOnlyTheCountsHaveValues)
{
    // No reply has been added, so there is no band: limits and results stay blank, while the two
    // counts are true zeros. A 0 for the mean or Cp would read as a measured result.
    const QualityStatistics none;
    EXPECT_EQ(CommentsAndTable(StatisticsSummaryCsv(none, Described())).second,
              "name,value\ntVal_px,\ntol_px,\nlower_limit_px,\nupper_limit_px,\ncount,0\nMvalue_mean_px,\n"
              "Mvalue_s_px,\nMvalue_min_px,\nMvalue_max_px,\numValue_mean_um,\numValue_s_um,\numValue_min_um,\n"
              "umValue_max_um,\nout_of_band,0\nout_of_band_share,\nCp,\nCpk,\n");
    EXPECT_EQ(CommentsAndTable(StatisticsHistogramCsv(none, Described())).second, "from_px,to_px,count\n")
        << "no band, no bins";
}

}  // namespace
}  // namespace tarnov
