#include "files/export_measurement_log.h"

#include "files/measurement_csv.h"
#include "platform/io/timing.h"

namespace tarnov {

bool MeasurementLog::Start(const QString& path, QString& error)
{
    Stop();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate) || !Write(MeasurementCsvHeader())) {
        error = file_.errorString();
        file_.close();
        return false;
    }
    lines_ = 0;
    error_.clear();
    startTime_ = platform::Timer();
    Changed();
    return true;
}

void MeasurementLog::Stop()
{
    if (!recording())
        return;
    file_.close();
    Changed();
}

void MeasurementLog::Record(const MeasurementValues& m)
{
    if (!recording())
        return;
    if (!Write(MeasurementCsvLine(platform::Timer() - startTime_, m))) {
        error_ = file_.errorString();
        file_.close();
    } else {
        ++lines_;
    }
    Changed();
}

bool MeasurementLog::Write(const std::string& text)
{
    const auto size = static_cast<qint64>(text.size());
    return file_.write(text.data(), size) == size && file_.flush();
}

void MeasurementLog::Changed()
{
    if (onChange)
        onChange();
}

}  // namespace tarnov
