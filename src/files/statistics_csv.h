// SPDX-License-Identifier: GPL-3.0-or-later
// The quality statistics as two CSV files, one table each, both with the
// '#' block of the measurement CSVs (MetadataBlock), so that
// pandas.read_csv(path, comment='#') gives typed columns:
// - the summary: "name,value", one row a quantity, its unit at the end of
//   its name (Mvalue_mean_px, umValue_s_um), the value a plain number;
// - the histogram of Mvalue: "from_px,to_px,count", one row a bin, the
//   values below and above its range as the first and the last row with an
//   empty open end.
// Numbers in full precision with '.' whatever the locale; a value that does
// not exist is an empty field. LF line ends. Pure.
#pragma once

#include <string>

#include "files/measurement_csv.h"
#include "model/quality_statistics.h"

namespace tarnov {

// The title line each file starts with, in place of the description's own.
inline constexpr const char* kStatisticsTitle = "TARNOV quality statistics";
inline constexpr const char* kHistogramTitle = "TARNOV quality statistics: histogram of Mvalue";

// description.started is when the count began.
std::string StatisticsSummaryCsv(const QualityStatistics& q, ExportDescription description);
std::string StatisticsHistogramCsv(const QualityStatistics& q, ExportDescription description);

}  // namespace tarnov
