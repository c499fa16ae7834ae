// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/statistics_text.h"

#include <array>
#include <charconv>

namespace tarnov {

// std::to_chars ignores the locale, which Qt sets from the user's.
std::string FixedText(std::optional<double> value, int decimals)
{
    if (!value)
        return kNoValue;
    std::array<char, 64> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), *value, std::chars_format::fixed, decimals);
    // The end pointer gives the length, as to_chars adds no terminating zero.
    return std::string(text.data(), end.ptr);
}

namespace {

std::string BandOnly(Band band)
{
    return std::to_string(band.target) + " ± " + std::to_string(band.tolerance);
}

std::string OutOfBand(const QualityStatistics& q)
{
    const std::optional<double> share = q.outOfBandShare();
    // Without a share only the count is shown, with no percentage.
    if (!share)
        return std::to_string(q.outOfBand());
    // The share is a fraction: 3 values with a share of 0.025 read "3 (2.5 %)".
    return std::to_string(q.outOfBand()) + " (" + FixedText(100.0 * *share, 1) + " %)";
}

}  // namespace

std::vector<StatisticsLine> StatisticsLines(const QualityStatistics& q)
{
    const RunningStatistics& mv = q.mvalue();
    const RunningStatistics& um = q.umValue();
    // Minimum and maximum are shown without decimals, while the mean and s get three for Mvalue
    // and one for umValue. An empty third text marks a quantity that has no umValue counterpart.
    return {
        {"count", std::to_string(q.count()), ""},
        {"mean", FixedText(mv.mean(), 3), FixedText(um.mean(), 1)},
        {"s", FixedText(mv.sampleStdDev(), 3), FixedText(um.sampleStdDev(), 1)},
        {"min", FixedText(mv.min(), 0), FixedText(um.min(), 0)},
        {"max", FixedText(mv.max(), 0), FixedText(um.max(), 0)},
        {"out of band", OutOfBand(q), ""},
        {"Cp", FixedText(q.cp(), 3), ""},
        {"Cpk", FixedText(q.cpk(), 3), ""},
    };
}

std::string BandText(std::optional<Band> band)
{
    if (!band)
        return kNoValue;
    // Shows the band both ways, as target with tolerance and as its two limits; BandChangeText
    // uses the short form alone.
    return BandOnly(*band) + " (" + std::to_string(band->lower()) + " to " + std::to_string(band->upper()) + ")";
}

std::string BandChangeText(Band before, Band after)
{
    return "Restarted: the band changed from " + BandOnly(before) + " to " + BandOnly(after);
}

std::string StatisticsSummary(const QualityStatistics& q)
{
    std::string text = "band (Mvalue): " + BandText(q.band()) + "\n";
    // Goes through the same lines that StatisticsLines hands to other callers, so a quantity added
    // there appears here too.
    for (const StatisticsLine& line : StatisticsLines(q)) {
        text += line.label + ": " + line.mvalue;
        // Rows with an empty umValue, such as count and Cp, end after the first value; a mean
        // could read "mean: 12.345 (umValue 98.7 µm)".
        if (!line.umValue.empty())
            text += " (umValue " + line.umValue + " µm)";
        text += "\n";
    }
    return text;
}

}  // namespace tarnov
