// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export_statistics.h"

#include "files/statistics_csv.h"
#include "platform/files/file_io.h"

namespace tarnov {

// The ending is matched in any case but put back in lower case, so "run.CSV" gives
// "run-histogram.csv".
QString HistogramCsvPath(const QString& summaryPath)
{
    const QString suffix = QStringLiteral(".csv");
    QString base = summaryPath;
    if (base.endsWith(suffix, Qt::CaseInsensitive))
        base.chop(suffix.size());
    return base + QStringLiteral("-histogram") + suffix;
}

StatisticsSave ExportStatisticsCsv(const QualityStatistics& q, const ExportDescription& description,
                                   const QString& path)
{
    StatisticsSave save;
    // Set before anything is written, so the caller has the histogram's name even when a save
    // fails.
    save.histogramPath = HistogramCsvPath(path);
    save.summarySaved =
        SaveWholeFile(path, QByteArray::fromStdString(StatisticsSummaryCsv(q, description)), save.error);
    // Both saves report into the same error, which stays unambiguous because the second is tried
    // only after the first succeeded.
    if (save.summarySaved)
        save.histogramSaved = SaveWholeFile(
            save.histogramPath, QByteArray::fromStdString(StatisticsHistogramCsv(q, description)), save.error);
    return save;
}

}  // namespace tarnov
