// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Quality statistics: how well the live measurement sits in its
// tolerance band, over every measurement reply of run mode and video mode
// since the window first opened, its Reset, or a change of the band. It
// takes the replies the live modes decode and sends nothing on the line.
// One per program; closing it hides it, and it goes on counting.
#pragma once

#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

#include "model/quality_statistics.h"
#include "model/wall_time.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace tarnov {

class MeasurementSinks;
class HistogramPlot;
class ValueField;

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own over parent, taking every reply the sinks are given.
    StatisticsWindow(QWidget& parent, MeasurementSinks& sinks);
    // A window of its own over parent that shows the statistics of a
    // recording replayed (titled with its source, a file's name) and takes
    // no replies; message says what was replayed.
    StatisticsWindow(QWidget& parent, const QualityStatistics& replayed, const QString& source,
                     const QString& message);
    ~StatisticsWindow() override;

    // One measurement reply, as the live modes hand it to the readouts.
    void Take(const MeasurementValues& m);
    void Reset();

    const QualityStatistics& statistics() const { return statistics_; }
    // When the first value of the count was taken; none before it.
    std::optional<WallTime> countStarted() const { return countStarted_; }
    HistogramPlot& histogram() { return *histogram_; }

    // Brings the texts and the histogram up to date now (before an export).
    void ShowNow();

private:
    void Build();
    void ShowWithinAFrame();
    void ShowBand(const QString& band);
    void AddValueGrid(QGridLayout* grid);

    MeasurementSinks* sinks_ = nullptr;  // none for a replay
    QualityStatistics statistics_;
    std::optional<WallTime> countStarted_;
    QTimer frame_;  // the texts follow the replies at most once a display frame
    QLabel* band_ = nullptr;
    std::vector<ValueField*> mvalueTexts_;
    std::vector<ValueField*> umValueTexts_;
    HistogramPlot* histogram_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* reset_ = nullptr;
};

// Opens parent's window, or raises it when open.
void ShowStatisticsWindow(QWidget& parent, MeasurementSinks& sinks);

// parent's window, or none before it was first opened.
StatisticsWindow* FindStatisticsWindow(QWidget& parent);
// parent's window of the recording replayed last, or none.
StatisticsWindow* FindReplayStatisticsWindow(QWidget& parent);

}  // namespace tarnov
