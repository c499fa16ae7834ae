// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Control chart: an I-MR chart of Mvalue over the measurement replies
// of run mode and video mode, with its limits from a baseline (the first N
// values after the window opened or its Reset) or fixed by the user, and the
// run rules judged against them. Each violation rings its points, is told
// to whoever the window reports to (the status line and View > Messages,
// and as an alarm to the broker) and counts under its rule; so is each
// change of the rule open. It sends nothing on the line. One per program;
// closing it hides it, and it goes on judging.
#pragma once

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/band_histogram.h"
#include "model/control_chart.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tarnov {

class ControlChartPlot;
class MeasurementSinks;
struct MeasurementValues;

// What the window needs from the program around it.
struct ControlChartHooks {
    std::function<void(const std::string&)> report;  // one violation's line
    std::function<void(const Violation&)> alarm;     // the same violation, whole
    std::function<void(const std::optional<RunRule>&)> state;  // the rule open from now, none: in control
    std::function<std::optional<ControlLimits>()> recallFixedLimits;  // of the sensor in use
    std::function<void(const std::optional<ControlLimits>&)> rememberFixedLimits;
    std::function<WallTime()> clock;  // when a reply was taken
};

class ControlChartWindow : public QWidget {
    Q_OBJECT
public:
    ControlChartWindow(QWidget& parent, MeasurementSinks& sinks, ControlChartHooks hooks);
    // A window of its own over parent that shows the chart of a recording
    // replayed, against the last band it held (titled with its source, a
    // file's name), with its settings shown but fixed; it takes no replies.
    ControlChartWindow(QWidget& parent, const ControlChart& replayed, std::optional<Band> band, const QString& source,
                       const QString& message);
    ~ControlChartWindow() override;

    void Take(const MeasurementValues& m);
    // A new baseline, or the fixed limits afresh; the counts begin at 0.
    void Reset();
    // The fixed limits remembered for the sensor in use, or a baseline where none are.
    void RecallFixedLimits();

    const ControlChart& chart() const { return chart_; }
    ControlChartPlot& plot() { return *plot_; }
    void ShowNow();

private:
    void Build();
    void ShowSettings(const ControlChartSettings& settings);
    QWidget* makeLimitsRow();
    QWidget* makeRulesGrid();
    void orderTabsAsShown();
    void applySettings();
    void fixedLimitsToggled(bool fixed);
    void ShowWithinAFrame();
    void TellState();

    MeasurementSinks* sinks_ = nullptr;  // none for a replay
    ControlChartHooks hooks_;
    ControlChart chart_;
    std::optional<Band> band_;
    std::uint64_t seq_ = 0;  // replies taken since the window was made
    std::optional<std::optional<RunRule>> toldState_;  // what hooks_.state last heard
    QTimer frame_;
    QSpinBox* baselineSize_ = nullptr;
    QCheckBox* fixed_ = nullptr;
    QDoubleSpinBox* fixedCentre_ = nullptr;
    QDoubleSpinBox* fixedMrBar_ = nullptr;
    QLabel* limits_ = nullptr;
    QLabel* baseline_ = nullptr;
    ControlChartPlot* plot_ = nullptr;
    std::array<QCheckBox*, kRunRuleCount> rules_{};
    std::array<QLabel*, kRunRuleCount> counts_{};
    QSpinBox* stuckCount_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* wholeRange_ = nullptr;
    QPushButton* reset_ = nullptr;
};

// Opens parent's window, or raises it when open; either way with the fixed
// limits remembered for the sensor in use.
void ShowControlChartWindow(QWidget& parent, MeasurementSinks& sinks, ControlChartHooks hooks);

// parent's window, or none before it was first opened.
ControlChartWindow* FindControlChartWindow(QWidget& parent);
// parent's window of the recording replayed last, or none.
ControlChartWindow* FindReplayControlChartWindow(QWidget& parent);

}  // namespace tarnov
