// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export_strip_chart.h"

#include "platform/files/file_io.h"

namespace tarnov {

bool ExportStripChartCsv(const StripHistory& history, const StripTimeline& times,
                         const ExportDescription& description, const QString& path, QString& error)
{
    // The whole text is built in memory before SaveWholeFile is called; its result and reason go
    // to the caller unchanged.
    return SaveWholeFile(path, QByteArray::fromStdString(StripHistoryCsv(history, times, description)), error);
}

}  // namespace tarnov
