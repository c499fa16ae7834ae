// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement log: while it records, every measurement reply of run
// mode and video mode becomes one CSV line in a file (the format of
// `tarnovctl measure`: wall-clock time, time in s since the request of its
// first line).
// Each line is handed to the system as it is written, so a crash loses at
// most the line being written.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "files/measurement_csv.h"
#include "model/measurement_values.h"
#include "platform/files/file_io.h"

namespace tarnov {

class MeasurementLog {
public:
    // Starts a new log in path and writes the header, the '#' lines telling
    // what description says; the file is replaced
    // only once the header is written. False with the reason when the file
    // cannot be written (an old file then stays as it was); a log that was
    // recording is stopped either way, and its count stays until a new one starts.
    bool Start(const QString& path, const ExportDescription& description, QString& error);
    void Stop();

    // Writes m as the next line while recording; nothing otherwise. A line
    // that cannot be written (a full disk) stops the log, which keeps every
    // whole line written before, and leaves the reason in error().
    void Record(const MeasurementValues& m);

    // A measurement request goes out now. The first line's request is the
    // log's time zero, as in `tarnovctl measure`, also when the log started
    // while that request was on the line.
    void RequestSent();

    bool recording() const { return file_.isOpen(); }
    std::int64_t lines() const { return lines_; }  // of the log running or last run
    QString path() const { return path_; }
    const QString& error() const { return error_; }  // why the log stopped by itself

    // Called after each line and whenever the log starts or stops.
    std::function<void()> onChange;

private:
    void Changed();

    LogFile file_;
    QString path_;
    double startTime_ = 0.0;
    double lastRequest_ = 0.0;
    std::int64_t lines_ = 0;
    QString error_;
};

}  // namespace tarnov
