// A strip chart of up to five traces on QCustomPlot: values are appended
// interleaved across the traces and the chart shows the last
// pointsPerScreen points of each. Redraws are queued.
#pragma once

#include <QColor>

#include <array>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include <qcustomplot.h>

namespace tarnov::platform {

class StripChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit StripChart(QWidget* parent = nullptr);

    static constexpr int kMaxTraces = 5;

    void SetPointsPerScreen(int points);
    int pointsPerScreen() const { return pointsPerScreen_; }

    void SetTraceCount(int traces);
    int traceCount() const { return traceCount_; }

    // trace is 1 to kMaxTraces.
    void SetTraceColour(int trace, QRgb colour);
    QRgb traceColour(int trace) const;

    // Manual left y axis; an empty or inverted range is widened to a usable one.
    void SetLeftAxisRange(double min, double max);
    std::pair<double, double> leftAxisRange() const;

    // Appends values.size() / traceCount() points, value k going to trace
    // (k mod traceCount) + 1; a trailing partial point is ignored.
    void PlotStripChart(std::span<const double> values);

    // The points shown now of one trace, oldest first.
    std::vector<double> traceValues(int trace) const;

    void ClearStripChart();

private:
    void redraw();

    int pointsPerScreen_ = 100;
    int traceCount_ = 1;
    std::array<std::deque<double>, kMaxTraces> history_{};
};

}  // namespace tarnov::platform
