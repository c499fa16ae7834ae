// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/statistics_csv.h"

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
    std::array<char, 64> text{};
    // to_chars writes no terminating zero, so the string is cut at end.ptr. The shortest form of a
    // double fits well within 64 characters.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *value);
    return std::string(text.data(), end.ptr);
}

// Writes the last comma even without a umValue, so that each row has three fields: Cp of 1.5 gives
// "Cp,1.5,". Fields are not quoted and must contain no comma.
std::string Row(const std::string& quantity, const std::string& mvalue, const std::string& umValue = {})
{
    return quantity + "," + mvalue + "," + umValue + "\n";
}

// Empty fields before the first reply brings a band.
std::string BandRows(std::optional<Band> band)
{
    const auto whole = [&band](int value) { return band ? std::to_string(value) : std::string(); };
    // A stand-by band lets lower() and upper() be called when there is none; whole then ignores
    // their numbers and returns an empty field.
    const Band b = band.value_or(Band{});
    return Row("tVal", whole(b.target)) + Row("tol", whole(b.tolerance)) + Row("lower_limit", whole(b.lower())) +
           Row("upper_limit", whole(b.upper()));
}

std::string Quantities(const QualityStatistics& q)
{
    const RunningStatistics& mv = q.mvalue();
    const RunningStatistics& um = q.umValue();
    return "quantity,Mvalue,umValue\n" + BandRows(q.band()) +
           Row("count", std::to_string(q.count()), std::to_string(q.count())) +
           Row("mean", Number(mv.mean()), Number(um.mean())) +
           Row("s", Number(mv.sampleStdDev()), Number(um.sampleStdDev())) +
           Row("min", Number(mv.min()), Number(um.min())) + Row("max", Number(mv.max()), Number(um.max())) +
           Row("out_of_band", std::to_string(q.outOfBand())) + Row("out_of_band_share", Number(q.outOfBandShare())) +
           Row("Cp", Number(q.cp())) + Row("Cpk", Number(q.cpk()));
}

std::string Histogram(const BandHistogram& h)
{
    std::string text = "from,to,count\n";
    // Bins hold whole numbers with both ends included, so the open row stops one below the first
    // bin: if that starts at 90, the row begins ",89,".
    text += "," + std::to_string(h.binFrom(0) - 1) + "," + std::to_string(h.below()) + "\n";
    for (int bin = 0; bin < h.bins(); ++bin)
        text += std::to_string(h.binFrom(bin)) + "," + std::to_string(h.binTo(bin)) + "," +
                std::to_string(h.count(bin)) + "\n";
    // The mirror case: with a last bin ending at 110, the row starts "111,,".
    text += std::to_string(h.binTo(h.bins() - 1) + 1) + ",," + std::to_string(h.above()) + "\n";
    return text;
}

}  // namespace

std::string StatisticsCsv(const QualityStatistics& q)
{
    std::string text = Quantities(q);
    // Without a histogram the blank separator line is left out as well, and the text ends after
    // the Cpk row.
    if (q.histogram())
        text += "\n" + Histogram(*q.histogram());
    return text;
}

}  // namespace tarnov
