// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/statistics_csv.h"
#include "model/quality_statistics.h"

namespace tarnov {
namespace {

// umValue follows Mvalue on another scale and offset, so a mix-up of the two shows.
constexpr std::int32_t kUmOffset = 70000;
constexpr int kUmScale = 7;

// Gives every value the same target and tolerance, and derives umValue from it: 195 becomes 70000
// + 7 * 195 = 71365. The mean therefore takes both offset and scale, but the standard deviation
// only the factor 7.
QualityStatistics Of(const std::vector<std::uint16_t>& values, std::uint16_t tVal, std::uint16_t tol)
{
    QualityStatistics q;
    for (const std::uint16_t v : values) {
        MeasurementValues m;
        m.Mvalue = v;
        m.umValue = kUmOffset + kUmScale * v;
        m.tVal = tVal;
        m.tol = tol;
        q.Add(m);
    }
    return q;
}

ExportDescription Described()
{
    ExportDescription d;
    // Differs from the heading the tests expect, so an export that took its first line from the
    // description would fail.
    d.title = "not the statistics' title";
    d.program = "tarnov-derar 2.4b";
    d.sensorType = "ccdtype 1";
    d.firmware = "FW 2.40";
    d.port = "/dev/ttyUSB0";
    // Milliseconds since the Unix epoch and the offset from UTC in seconds. The instant is
    // 04:05:06.789 UTC, which the file must show as 05:05:06.789+01:00.
    d.started = {1797653106789, 3600};
    return d;
}

// The '#' lines of text, and the table after them.
std::pair<std::string, std::string> CommentsAndTable(const std::string& text)
{
    std::size_t table = 0;
    // Moves table to the start of each following line until one doesn't begin with '#'. If nothing
    // follows the comments, the comparison at the end of the text fails too and the table comes
    // back empty.
    while (text.compare(table, 1, "#") == 0)
        table = text.find('\n', table) + 1;
    return {text.substr(0, table), text.substr(table)};
}

TEST(StatisticsCsv, TheSummaryAsNamedValuesAndTheHistogramAsATableOfItsOwn)
{
    // Deviations -15, -5, 20 from the mean 210: s = sqrt(650 / 2).
    const QualityStatistics q = Of({195, 205, 230}, 200, 0);
    const auto [summaryComments, summary] = CommentsAndTable(StatisticsSummaryCsv(q, Described()));
    EXPECT_EQ(summaryComments.substr(0, summaryComments.find("# sensor_type")),
              "# TARNOV quality statistics\n# program: tarnov-derar 2.4b\n# started: 2026-12-19T05:05:06.789+01:00\n");
    EXPECT_NE(summaryComments.find("\n# port: /dev/ttyUSB0\n"), std::string::npos) << summaryComments;
    // With tolerance 0 both limits are 200, so all three values are out of band and the share is
    // 1. The band has no width, which makes Cp 0, and the mean lies 10 above the upper limit,
    // which makes Cpk negative.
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
    // The first row has no lower bound and takes everything up to 187. The single-pixel bins then
    // run from 188 to 212, 12 to each side of the target 200.
    const std::string expectedStart = "from_px,to_px,count\n,187,0\n188,188,0\n";
    EXPECT_EQ(histogram.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(histogram.find("\n195,195,1\n"), std::string::npos);
    EXPECT_NE(histogram.find("\n205,205,1\n"), std::string::npos);
    // The last row has no upper bound, so 230 is counted there and not lost.
    const std::string expectedEnd = "212,212,0\n213,,1\n";
    EXPECT_EQ(histogram.substr(histogram.size() - expectedEnd.size()), expectedEnd)
        << "230 lies above the histogram's range";
}

// Target and tolerance arrive with the measurements, so before the first one even the limits are
// unknown. Their fields stay empty, because a 0 would read as a measured result; only the two
// counts are truly 0. Without a band there is nothing to place histogram bins around, which leaves
// the header alone.
TEST(StatisticsCsv, BeforeAnyValueOnlyTheCountsHaveValues)
{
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
