#include "files/export_strip_chart.h"

#include <QSaveFile>

#include "files/measurement_csv.h"

namespace tarnov {

bool ExportStripChartCsv(const StripHistory& history, const QString& path, QString& error)
{
    const std::string text = StripHistoryCsv(history);
    const auto size = static_cast<qint64>(text.size());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), size) == size && file.commit())
        return true;
    error = file.errorString();
    return false;
}

}  // namespace tarnov
