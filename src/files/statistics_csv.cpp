// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/statistics_csv.h"

#include <array>
#include <charconv>
#include <optional>

namespace tarnov {
namespace {

// The shortest text that reads back as the same double, locale-free.
std::string Number(std::optional<double> value)
{
    if (!value)
        return {};
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 64 cannot run out and end.ptr is valid.
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *value);
    return std::string(text.data(), end.ptr);
}

// Nothing is quoted or escaped, so neither name nor value may hold a comma or a line end.
std::string Row(const std::string& name, const std::string& value)
{
    return name + "," + value + "\n";
}

// Empty values before the first reply brings a band.
std::string BandRows(std::optional<Band> band)
{
    const auto whole = [&band](int value) { return band ? std::to_string(value) : std::string(); };
    // The default band only lets lower() and upper() be called: whole tests the optional itself,
    // so without a band these numbers stay out of the file.
    const Band b = band.value_or(Band{});
    return Row("tVal_px", whole(b.target)) + Row("tol_px", whole(b.tolerance)) +
           Row("lower_limit_px", whole(b.lower())) + Row("upper_limit_px", whole(b.upper()));
}

// The unit goes last: Mvalue with _px gives Mvalue_mean_px, Mvalue_s_px, Mvalue_min_px and
// Mvalue_max_px.
std::string MomentRows(const std::string& quantity, const RunningStatistics& s, const std::string& unit)
{
    return Row(quantity + "_mean" + unit, Number(s.mean())) + Row(quantity + "_s" + unit, Number(s.sampleStdDev())) +
           Row(quantity + "_min" + unit, Number(s.min())) + Row(quantity + "_max" + unit, Number(s.max()));
}

std::string HistogramRows(const BandHistogram& h)
{
    // Bins include both their ends, so the open row stops one below the first: with binFrom(0) at
    // 100 and 3 values below, it reads ",99,3".
    std::string rows = "," + std::to_string(h.binFrom(0) - 1) + "," + std::to_string(h.below()) + "\n";
    for (int bin = 0; bin < h.bins(); ++bin)
        rows += std::to_string(h.binFrom(bin)) + "," + std::to_string(h.binTo(bin)) + "," +
                std::to_string(h.count(bin)) + "\n";
    // Likewise, a last bin ending at 199 with 2 values above gives "200,,2". At least one bin must
    // exist for this index.
    return rows + std::to_string(h.binTo(h.bins() - 1) + 1) + ",," + std::to_string(h.above()) + "\n";
}

}  // namespace

std::string StatisticsSummaryCsv(const QualityStatistics& q, ExportDescription description)
{
    // description is a copy, so the caller's title stays as it was.
    description.title = kStatisticsTitle;
    return MetadataBlock(description, "name,value", "") + BandRows(q.band()) + Row("count", std::to_string(q.count())) +
           MomentRows("Mvalue", q.mvalue(), "_px") + MomentRows("umValue", q.umValue(), "_um") +
           Row("out_of_band", std::to_string(q.outOfBand())) + Row("out_of_band_share", Number(q.outOfBandShare())) +
           Row("Cp", Number(q.cp())) + Row("Cpk", Number(q.cpk()));
}

std::string StatisticsHistogramCsv(const QualityStatistics& q, ExportDescription description)
{
    description.title = kHistogramTitle;
    const std::string header = MetadataBlock(description, "from_px,to_px,count", "");
    // Without a histogram the result still has its column names, just no rows.
    return q.histogram() ? header + HistogramRows(*q.histogram()) : header;
}

}  // namespace tarnov
