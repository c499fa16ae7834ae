// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/measurement_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <utility>

#include "model/terminal_text.h"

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
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double: 512.0 becomes "512" and 0.5 becomes "0.5".
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end.ptr);
}

// Pairs joined by single spaces, such as "power=1 rs232Mode=0 vThd=5", in the order of
// NamedParameterWords.
std::string Parameters(const ParameterSet& v)
{
    std::string text;
    for (const auto& [name, value] : NamedParameterWords(v))
        text += (text.empty() ? "" : " ") + std::string(name) + "=" + std::to_string(value);
    return text;
}

// Fills two columns, so a header must name time_iso8601 and time_s side by side. The seconds get
// three decimals: 1.5 is written as "1.500".
std::string TimeColumns(const WallTime& at, double seconds)
{
    return Iso8601(at) + "," + Fixed(seconds, 3);
}

// What each column, or each column ending so, holds.
struct UnitText {
    const char* name;  // a whole column name, or an ending beginning with '_'
    const char* text;
};
constexpr std::array kUnitTexts{
    UnitText{"sample", "numbered from 1, oldest first"},
    UnitText{"time_iso8601", "local time with UTC offset"},
    UnitText{"time_s", "seconds since "},  // and what the time counts from
    UnitText{"_px", "positions in the sensor's virtual pixels"},
    UnitText{"_um", "micrometres"},
    UnitText{"edcnt", "edges found"},
    // The quality statistics' summary and histogram.
    UnitText{"name", "the quantity, its unit at the end: _px in the units of tVal (the sensor's virtual pixels), "
                     "_um micrometres, none a count or a share of the count"},
    UnitText{"value", "a number, empty where there is none (Cp and Cpk below two values or when s is 0)"},
    UnitText{"count", "values of Mvalue from from_px to to_px, both included, the first row those below (no "
                      "from_px) and the last those above (no to_px)"},
};

// A leading '_' in the table makes the entry an ending: "_px" matches "Ledge_px" and "tVal_px".
// Any other entry must equal the whole column name, so "value" does not match "Mvalue_px".
bool Names(const UnitText& unit, const std::string& column)
{
    const std::string name = unit.name;
    return name.front() == '_' ? column.ends_with(name) : column == name;
}

}  // namespace

std::string CommentText(const std::string& utf8)
{
    // The rest of what a terminal obeys (C1, bidi overrides, ill-formed
    // UTF-8) as TerminalText shows it, for a file that is shown with cat.
    std::string line;
    for (const char c : utf8) {
        // Plain char may be signed. Without the cast the bytes of a multi-byte UTF-8 character
        // would be negative, pass the test for below 0x20 and be taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The symbols lie between U+2400 and U+2421, which UTF-8 writes in three bytes. A line
            // feed, 0x0A, becomes U+240A and so the bytes E2 90 8A.
            const unsigned symbol = byte == 0x7F ? 0x2421u : 0x2400u + byte;
            line += static_cast<char>(0xE0 | (symbol >> 12));
            line += static_cast<char>(0x80 | ((symbol >> 6) & 0x3F));
            line += static_cast<char>(0x80 | (symbol & 0x3F));
        } else {
            line += c == '"' ? '\'' : c;
        }
    }
    // Runs last, when line ends and the other control characters below 0x20 are already symbols,
    // so TerminalText does not get to decide about them.
    return TerminalText(line);
}

// The order here is the order in the exported parameters line. Of eHardware only the first element
// is named. The names are string literals, so the pointers stay valid after the call.
std::vector<std::pair<const char*, std::uint16_t>> NamedParameterWords(const ParameterSet& v)
{
    return {{"power", v.power},       {"rs232Mode", v.rs232Mode}, {"vThd", v.vThd},
            {"anaMode", v.anaMode},   {"polarity", v.polarity},   {"eMode", v.eMode},
            {"eBeg", v.eBeg},         {"eEnd", v.eEnd},           {"tVal", v.tVal},
            {"tTol", v.tTol},         {"opMode", v.opMode},       {"eHardware", v.eHardware[0]},
            {"slope", v.slope},       {"intersect", v.intersect}, {"average", v.average},
            {"deltaTol", v.deltaTol}, {"trigMode", v.trigMode}};
}

namespace {

// For "sample,time_s,tVal_px,Mvalue_px" and the origin "the oldest sample" the line is "# units:
// sample numbered from 1, oldest first; time_s seconds since the oldest sample; _px positions in
// the sensor's virtual pixels". The two _px columns share one entry: named holds addresses of
// table entries, and an address already there is not added again.
std::string UnitsLine(const std::string& columns, const std::string& timeOrigin)
{
    // In the order the columns first need them, and only those they need.
    std::vector<const UnitText*> named;
    std::stringstream stream(columns);
    for (std::string column; std::getline(stream, column, ',');)
        for (const UnitText& unit : kUnitTexts)
            if (Names(unit, column) && std::find(named.begin(), named.end(), &unit) == named.end())
                named.push_back(&unit);
    std::string line = "# units:";
    // The text of time_s ends in "since ", so the origin is appended to that entry alone.
    for (std::size_t i = 0; i < named.size(); ++i)
        line += std::string(i == 0 ? " " : "; ") + named[i]->name + " " + named[i]->text +
                (std::string(named[i]->name) == "time_s" ? timeOrigin : "");
    return line + "\n";
}

}  // namespace

std::string MetadataBlock(const ExportDescription& d, const std::string& columns, const std::string& timeOrigin)
{
    // The title has no key. RecordingParser relies on this line coming first and beginning with "#
    // ", and takes all the rest of it as the title.
    std::string block = "# " + CommentText(d.title) + "\n";
    // The values pass through CommentText, so a line end inside one cannot begin a new line. With
    // the title and the units line the block has eight '#' lines.
    for (const auto& [key, value] : {std::pair{"program", d.program}, std::pair{"started", Iso8601(d.started)},
                                     std::pair{"sensor_type", d.sensorType}, std::pair{"firmware", d.firmware},
                                     std::pair{"port", d.port}, std::pair{"parameters", Parameters(d.parameters)}})
        block += "# " + std::string(key) + ": " + CommentText(value) + "\n";
    // The units line must stand before the column names, since RecordingParser refuses a header
    // without it. Both are made from the same columns text, so they cannot disagree.
    return block + UnitsLine(columns, timeOrigin) + columns + "\n";
}

std::string MeasurementCsvHeader(const ExportDescription& description, const std::string& timeOrigin)
{
    // RecordingParser finds its columns by these names. Renaming one here means renaming it in
    // kColumnNames too, or recordings are refused or lose that column's values.
    return MetadataBlock(description,
                         "time_iso8601,time_s,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,"
                         "anaMin_px",
                         timeOrigin);
}

std::string MeasurementCsvLine(const WallTime& at, double seconds, const MeasurementValues& m)
{
    std::string line = TimeColumns(at, seconds);
    // The order must follow the header's columns after the two times. The values have different
    // integer types, and long{} gives the list the single type it needs.
    for (const long value : {long{m.Ledge}, long{m.Redge}, long{m.Mvalue}, long{m.umValue}, long{m.tVal},
                             long{m.tol}, long{m.edcnt}, long{m.anaMax}, long{m.anaMin}})
        line += "," + std::to_string(value);
    return line + "\n";
}

std::string StripHistoryCsv(const StripHistory& history, const StripTimeline& times,
                            const ExportDescription& description)
{
    // A copy, so that started can be replaced by the oldest sample's time. With no samples there
    // is no such time and the caller's value stays.
    ExportDescription startingThere = description;
    if (times.count() > 0)
        startingThere.started = times.at(0);
    std::string text = MetadataBlock(
        startingThere, "sample,time_iso8601,time_s,upper_limit_px,lower_limit_px,tVal_px,Mvalue_px,anaMode_value_px",
        "the oldest sample");
    // The measured samples stand at the end of the history, behind the zeros not yet overwritten.
    // With 100 samples of which 30 are measured, the first is sample 70, while times counts the
    // same ones from 0.
    const int firstMeasured = kStripSamples - times.count();
    for (int i = 0; i < times.count(); ++i) {
        text += std::to_string(i + 1) + "," + TimeColumns(times.at(i), SecondsBetween(times.at(0), times.at(i)));
        const int sample = firstMeasured + i;
        // The traces of one sample lie next to each other. With five traces, trace 2 of sample 70
        // is at 70 * 5 + 2 = 352.
        for (int trace = 0; trace < kStripTraces; ++trace)
            text += "," + Number(history[static_cast<std::size_t>(sample * kStripTraces + trace)]);
        text += "\n";
    }
    return text;
}

}  // namespace tarnov
