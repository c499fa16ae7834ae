// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/measurement_csv.h"

#include <array>
#include <charconv>

namespace tarnov {
namespace {

// std::to_chars ignores the locale (the C library's printf would write
// "1,5" where the user's locale says so, and break the columns).
std::string Fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return std::string(text.data(), end.ptr);
}

// The traces hold whole numbers; anything else is written as it is.
std::string Number(double value)
{
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end.ptr);
}

}  // namespace

std::string MeasurementCsvHeader()
{
    return "time_s,Ledge,Redge,Mvalue,umValue,tVal,tol,edcnt,anaMax,anaMin\n";
}

std::string MeasurementCsvLine(double seconds, const MeasurementValues& m)
{
    std::string line = Fixed(seconds, 3);
    for (const long value : {long{m.Ledge}, long{m.Redge}, long{m.Mvalue}, long{m.umValue}, long{m.tVal},
                             long{m.tol}, long{m.edcnt}, long{m.anaMax}, long{m.anaMin}})
        line += "," + std::to_string(value);
    return line + "\n";
}

std::string StripHistoryCsv(const StripHistory& history)
{
    std::string text = "sample,upper_limit,lower_limit,tVal,Mvalue,anaMode_value\n";
    for (int sample = 0; sample < kStripSamples; ++sample) {
        text += std::to_string(sample + 1);
        for (int trace = 0; trace < kStripTraces; ++trace)
            text += "," + Number(history[static_cast<std::size_t>(sample * kStripTraces + trace)]);
        text += "\n";
    }
    return text;
}

}  // namespace tarnov
