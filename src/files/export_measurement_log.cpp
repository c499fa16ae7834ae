// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export_measurement_log.h"

#include "platform/io/timing.h"
#include "platform/io/wall_clock.h"

namespace tarnov {

bool MeasurementLog::Start(const QString& path, const ExportDescription& description, QString& error)
{
    // Stopped before path_ changes, so that onChange hears of the old log's end while path() still
    // names its file.
    Stop();
    path_ = path;
    if (!file_.Start(path, QByteArray::fromStdString(MeasurementCsvHeader(description, kFromFirstRequest)), error))
        return false;
    lines_ = 0;
    error_.clear();
    Changed();
    return true;
}

void MeasurementLog::Stop()
{
    if (!recording())
        return;
    file_.Close();
    Changed();
}

void MeasurementLog::Record(const MeasurementValues& m)
{
    if (!recording())
        return;
    // Set at the first line only: a request at 12.0 s whose line is written at 12.3 s gives 0.3,
    // and later lines count from 12.0 too.
    if (lines_ == 0)
        startTime_ = lastRequest_;
    QString error;
    const std::string line = MeasurementCsvLine(platform::WallClock(), platform::Timer() - startTime_, m);
    if (!file_.Append(QByteArray::fromStdString(line), error)) {
        error_ = error;
        // Closed here and not through Stop(), so that onChange is called once, below, with error()
        // already set.
        file_.Close();
    } else {
        ++lines_;
    }
    Changed();
}

void MeasurementLog::RequestSent()
{
    lastRequest_ = platform::Timer();
}

void MeasurementLog::Changed()
{
    if (onChange)
        onChange();
}

}  // namespace tarnov
