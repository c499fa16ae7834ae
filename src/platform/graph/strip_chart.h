// SPDX-License-Identifier: GPL-3.0-or-later
// A strip chart of up to five traces on QCustomPlot: values are appended
// interleaved across the traces and the chart shows the last
// pointsPerScreen points of each. Redraws are queued.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "platform/graph/queued_plot.h"

namespace tarnov::platform {

class StripChart : public QueuedPlot {
    Q_OBJECT
public:
    explicit StripChart(QWidget* parent = nullptr);

    static constexpr int kMaxTraces = 5;

    // At least one point; fewer points drop the oldest of each trace.
    void SetPointsPerScreen(int points);
    int pointsPerScreen() const { return pointsPerScreen_; }

    // Limited to 1..kMaxTraces; the traces beyond it are hidden.
    void SetTraceCount(int traces);
    int traceCount() const { return traceCount_; }

    // trace is 1 to kMaxTraces; colours are 0x00RRGGBB.
    void SetTraceColour(int trace, QRgb colour);
    QRgb traceColour(int trace) const;

    // The line of a trace beside its colour, solid, dashed or dotted, and
    // its width in pixels: traces that coincide, or whose colours a reader
    // cannot tell apart, stay apart. The legend's swatch shows the same line.
    void SetTraceLine(int trace, Qt::PenStyle style, double width);

    // The order the traces are drawn in, bottom first: where traces
    // coincide, the one drawn later lies over the others. The legend keeps
    // the traces' own order.
    void SetDrawingOrder(const std::array<int, kMaxTraces>& bottomFirst);

    // Names the traces in a legend above the plot, where it hides no data;
    // its items take as many rows as the width needs to show each whole.
    void SetTraceNames(const std::array<QString, kMaxTraces>& names);

    // Manual left y axis; an empty or inverted range is widened to a usable one.
    void SetLeftAxisRange(double min, double max);
    std::pair<double, double> leftAxisRange() const;

    // Appends values.size() / traceCount() points, value k going to trace
    // (k mod traceCount) + 1; a trailing partial point is ignored.
    void PlotStripChart(std::span<const double> values);

    // The points shown now of one trace, oldest first; point i is drawn at
    // x = i, so a full screen has its newest point at the right edge.
    std::vector<double> traceValues(int trace) const;

    void ClearStripChart();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static bool IsTrace(int trace) { return trace >= 1 && trace <= kMaxTraces; }
    void redraw();
    void wrapLegend();

    std::array<QCPGraph*, kMaxTraces> traces_{};

    int pointsPerScreen_ = 100;
    int traceCount_ = 1;
    std::array<std::deque<double>, kMaxTraces> history_{};
};

}  // namespace tarnov::platform
