// SPDX-License-Identifier: GPL-3.0-or-later
// The quality statistics saved as their two CSV files: the summary where
// the user chose, the histogram beside it.
#pragma once

#include <QString>

#include "files/measurement_csv.h"
#include "model/quality_statistics.h"

namespace tarnov {

// The histogram's file beside the summary's: "run.csv" gives
// "run-histogram.csv", a name without ".csv" gets "-histogram.csv" added.
QString HistogramCsvPath(const QString& summaryPath);

// What was saved. error is the reason of the file that failed.
struct StatisticsSave {
    bool summarySaved = false;
    bool histogramSaved = false;
    QString histogramPath;
    QString error;
};

// Each file replaced as a whole only once it is completely written; the
// histogram only once the summary is, so a failed export leaves no
// histogram that belongs to no summary.
StatisticsSave ExportStatisticsCsv(const QualityStatistics& q, const ExportDescription& description,
                                   const QString& path);

}  // namespace tarnov
