// SPDX-License-Identifier: GPL-3.0-or-later
// The quality statistics as CSV for spreadsheets: a table of the quantities
// (quantity,Mvalue,umValue), an empty line, then the histogram
// (from,to,count; the values below and above its range as the first and the
// last row, with an open end). Numbers in full precision with '.' whatever
// the locale; a value that does not exist is an empty field. LF line ends. Pure.
#pragma once

#include <string>

#include "model/quality_statistics.h"

namespace tarnov {

std::string StatisticsCsv(const QualityStatistics& q);

}  // namespace tarnov
