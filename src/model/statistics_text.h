// SPDX-License-Identifier: GPL-3.0-or-later
// The quality statistics as text: the lines of the statistics window and of
// `tarnovctl measure`'s summary. UTF-8; '.' as the decimal point whatever the
// locale; "—" for a value that does not exist (no values, Cp without spread),
// never "inf" or "nan". Pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/quality_statistics.h"

namespace tarnov {

inline constexpr const char* kNoValue = "—";

// value with decimals places, '.' as the decimal point; "—" for none.
std::string FixedText(std::optional<double> value, int decimals);

// One quantity: its value for Mvalue, and for umValue where it has one ("").
struct StatisticsLine {
    std::string label;
    std::string mvalue;
    std::string umValue;
};

// count, mean, s, min, max, out of band, Cp, Cpk, in this order.
std::vector<StatisticsLine> StatisticsLines(const QualityStatistics& q);

// "120 ± 10 (110 to 130)", or "—" before the first reply.
std::string BandText(std::optional<Band> band);

// Why the statistics began anew: "Restarted: the band changed from 120 ± 10 to 125 ± 10".
std::string BandChangeText(Band before, Band after);

// The summary of `tarnovctl measure`: the band, then one line a quantity.
std::string StatisticsSummary(const QualityStatistics& q);

}  // namespace tarnov
