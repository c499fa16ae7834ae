// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements as CSV text for spreadsheets: the measurement log of the GUI,
// `tarnovctl measure` and the strip chart's history. Comma-separated, a
// header line first, '.' as the decimal point whatever the locale, LF line
// ends. Pure: no Qt, no I/O.
#pragma once

#include <string>

#include "display/measurement_values.h"

namespace tarnov {

// "time_s,Ledge,Redge,Mvalue,umValue,tVal,tol,edcnt,anaMax,anaMin\n"
std::string MeasurementCsvHeader();

// One measurement reply, seconds (since the log began) with three decimals.
std::string MeasurementCsvLine(double seconds, const MeasurementValues& m);

// The strip chart's history: a header naming the five traces, then one line
// per sample, oldest first, numbered from 1.
std::string StripHistoryCsv(const StripHistory& history);

}  // namespace tarnov
