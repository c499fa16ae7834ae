// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements as CSV text for spreadsheets and scripts: the measurement log
// of the GUI, `tarnovctl measure` and the strip chart's history.
// Comma-separated, '.' as the decimal point whatever the locale, LF line
// ends. First a block of '#' lines that says what the file holds (readers
// skip it: pandas.read_csv(comment='#'), R's read.csv(comment.char='#')),
// then one line of column names, each with its unit, then the data. Every
// line starts with the wall-clock time beside the seconds since the start.
// Pure: no Qt, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/strip_timeline.h"
#include "model/wall_time.h"

namespace tarnov {

// What an export says of itself. The texts are UTF-8 and may come from
// outside (the sensor's firmware text, a device name): they are written on
// one '#' line each, with control characters as visible symbols and '"' as
// '\'', so that nothing in them can start a row or a quoted field.
struct ExportDescription {
    std::string title;       // "TARNOV measurement log"
    std::string program;     // "tarnovctl 2.4b"
    std::string sensorType;
    std::string firmware;
    std::string port;
    ParameterSet parameters;  // the set the measurement requests carried at the start
    WallTime started;
};

// A text from outside on one '#' line: a control character (a line end
// above all) becomes its visible symbol, U+2400 + code (U+2421 for DEL),
// '"' becomes '\'', which no CSV reader takes for the start of a quoted
// field, and C1, bidi overrides and ill-formed UTF-8 are shown as
// TerminalText shows them.
std::string CommentText(const std::string& utf8);

// The words of the parameter set an export names, by their names.
std::vector<std::pair<const char*, std::uint16_t>> NamedParameterWords(const ParameterSet& parameters);

// The '#' block of description, then a '# units:' line that explains
// exactly the units of columns (comma-separated names), time_s as the
// seconds since timeOrigin ("the first request"), then columns as the line
// of column names. The quality statistics' files share it.
std::string MetadataBlock(const ExportDescription& description, const std::string& columns,
                          const std::string& timeOrigin);

// The '#' block, then
// "time_iso8601,time_s,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,anaMin_px\n";
// timeOrigin says what time_s counts from, as the writer counts.
inline constexpr const char* kFromFirstRequest = "the first request";
std::string MeasurementCsvHeader(const ExportDescription& description, const std::string& timeOrigin);

// One measurement reply at wall-clock time at, seconds (since the first
// request) with three decimals.
std::string MeasurementCsvLine(const WallTime& at, double seconds, const MeasurementValues& m);

// The strip chart's history: the '#' block, started being the oldest
// sample's time, a header naming the five traces, then one line per measured
// sample (none for the zeros of a history not yet full), oldest first,
// numbered from 1, time_s since the oldest.
std::string StripHistoryCsv(const StripHistory& history, const StripTimeline& times,
                            const ExportDescription& description);

}  // namespace tarnov
