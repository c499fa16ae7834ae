// SPDX-License-Identifier: GPL-3.0-or-later
// The strip chart's history (the last 100 measurements, five traces, with
// the time of each) saved as a CSV file.
#pragma once

#include <QString>

#include "files/measurement_csv.h"

namespace tarnov {

// Writes the history to path, replacing the file as a whole only once it is
// completely written. False with the reason when it cannot be written.
bool ExportStripChartCsv(const StripHistory& history, const StripTimeline& times,
                         const ExportDescription& description, const QString& path, QString& error);

}  // namespace tarnov
