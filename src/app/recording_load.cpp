// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recording_load.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "app/status_line.h"
#include "model/control_chart_text.h"
#include "platform/ui/plain_text.h"

namespace tarnov {
namespace {

// Reads a recording piece by piece and feeds its rows to the replay, giving control back to the
// event loop between slices. Start opens the file and queues the first ReadSlice, which queues the
// next until the reader is done. Cancel, failure and the end all set over_ before their signal
// goes out, and a slice still queued then returns at once.
constexpr int kProgressSteps = 1000;

}  // namespace

RecordingLoad::RecordingLoad(QWidget& parent, const QString& path, const ControlChartSettings& settings)
    : QObject(&parent), path_(path), replay_(settings),
      progress_(new QProgressDialog(QString(), QString(), 0, kProgressSteps, &parent))
{
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), progress_);
    cancel->setObjectName(QStringLiteral("BTNCancelReplay"));
    cancel->setToolTip(QStringLiteral("Stop reading the file: the replay shows nothing of it"));
    progress_->setCancelButton(cancel);
    // The file's name is the user's or anyone's: no markup, no control characters.
    auto* label = new QLabel(progress_);
    platform::SetPlainText(label, QStringLiteral("Replaying %1 …").arg(ShownFileName(path)));
    progress_->setLabel(label);
    progress_->setObjectName(QStringLiteral("replayProgress"));
    progress_->setWindowTitle(QStringLiteral("Open recording"));
    progress_->setWindowModality(Qt::NonModal);  // the panels and a live mode go on
    progress_->setMinimumDuration(0);
    // Left on, these two would reset and hide the dialog by themselves at the last step; ReadSlice
    // hides it instead.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        over_ = true;
        emit cancelled();
    });
}

RecordingLoad::~RecordingLoad()
{
    // Deleted from the event loop, so the dialog outlives a canceled signal of its own still being
    // handled.
    progress_->deleteLater();
}

bool RecordingLoad::Start(QString& error)
{
    if (!reader_.Open(path_, error))
        return false;
    progress_->setValue(0);
    progress_->show();
    // Queued, not called, so finished and failed cannot come before Start has returned.
    QTimer::singleShot(0, this, &RecordingLoad::ReadSlice);
    return true;
}

void RecordingLoad::Take(const RecordedRow& row)
{
    for (const Violation& v : replay_.Take(row.seq, row.time, row.values)) {
        // Counts every violation but lists the first 1000: the count before the increment is 999
        // for the last one listed.
        if (violations_++ < kListedViolations)
            violationLines_.push_back(QString::fromStdString(ViolationText(v, TimeShown::Iso8601)));
    }
}

void RecordingLoad::ReadSlice()
{
    if (over_)
        return;
    QElapsedTimer slice;
    slice.start();
    QString error;
    const auto take = [this](const RecordedRow& row) { Take(row); };
    // The time is looked at between pieces only: with pieces of 4 ms, a slice reads three and ends
    // at 12 ms.
    while (!reader_.done() && slice.elapsed() < kSliceMs) {
        if (!reader_.ReadPiece(take, error)) {
            over_ = true;
            progress_->hide();
            emit failed(error);
            return;
        }
    }
    // An empty file has no size to divide by. Position 3,000,000 of 4,000,000 gives step 750.
    if (reader_.size() > 0)
        progress_->setValue(static_cast<int>(std::min<qint64>(reader_.position(), reader_.size()) * kProgressSteps /
                                             reader_.size()));  // a recording still written grows
    if (!reader_.done()) {
        QTimer::singleShot(0, this, &RecordingLoad::ReadSlice);
        return;
    }
    over_ = true;
    progress_->hide();
    emit finished();
}

}  // namespace tarnov
