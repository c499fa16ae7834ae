// SPDX-License-Identifier: GPL-3.0-or-later
// A recording read and replayed in slices of the event loop, with a
// progress dialog that can cancel it: a live mode, the panels and the
// windows go on between two slices, and memory stays bounded whatever the
// file's size (one piece of the file, the replay's constant state, and the
// first violations' lines).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "files/recording_reader.h"
#include "model/shift_replay.h"

class QProgressDialog;
class QWidget;

namespace tarnov {

class RecordingLoad : public QObject {
    Q_OBJECT
public:
    // Long enough for a piece of the file, short enough that a live mode's
    // reply waits no longer than a frame of the display.
    static constexpr int kSliceMs = 10;
    // The violations listed one by one; the chart counts all.
    static constexpr int kListedViolations = 1000;

    RecordingLoad(QWidget& parent, const QString& path, const ControlChartSettings& settings);
    ~RecordingLoad() override;

    // Opens the file and starts reading it; false with the reason.
    bool Start(QString& error);

    const QString& path() const { return path_; }
    const ShiftReplay& replay() const { return replay_; }
    const QStringList& violationLines() const { return violationLines_; }
    std::int64_t violations() const { return violations_; }
    QString note() const { return QString::fromStdString(reader_.parser().note()); }
    QProgressDialog& progress() { return *progress_; }

signals:
    void finished();  // the whole file is replayed
    void failed(const QString& reason);
    void cancelled();

private:
    void ReadSlice();
    void Take(const RecordedRow& row);

    QString path_;
    RecordingReader reader_;
    ShiftReplay replay_;
    QStringList violationLines_;
    std::int64_t violations_ = 0;
    QProgressDialog* progress_;
    bool over_ = false;
};

}  // namespace tarnov
