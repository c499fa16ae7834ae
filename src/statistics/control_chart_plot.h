// SPDX-License-Identifier: GPL-3.0-or-later
// The I-MR chart as two graphs one above the other: the individuals (Mvalue)
// with the centre line, the control limits and, apart from them, the
// tolerance band as a shaded area; below, the moving ranges with MR̄ and
// their upper limit. Points that broke a rule are ringed. Both read under a
// crosshair and zoom with the mouse wheel, as the panel's graphs do, and the
// crosshair tells the seq and time of the point under it (a replay's own
// time); point i of the last 500 lies at x = i, so a zoom stays put while
// points come in.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "model/band_histogram.h"
#include "model/control_chart.h"
#include "platform/graph/graph_picture.h"

class QCPGraph;
class QCPItemStraightLine;

namespace tarnov {
namespace platform {
class CursorGraph;
class XAxisZoom;
}  // namespace platform

class ControlChartPlot : public QWidget {
    Q_OBJECT
public:
    explicit ControlChartPlot(QWidget* parent = nullptr);

    // Shows the chart's points and limits against band (none before a reply).
    void Show(const ControlChart& chart, std::optional<Band> band);

    platform::CursorGraph& individuals() { return *individuals_; }
    platform::CursorGraph& movingRanges() { return *movingRanges_; }
    // The ringed points of the individuals, as (x, Mvalue).
    std::vector<QPointF> marks() const;
    // Shows the whole of the last points again on both graphs.
    void ShowWholeRange();
    bool zoomed() const;

    static std::vector<LegendEntry> Legend();

signals:
    void zoomedChanged(bool zoomed);

private:
    struct Limits {
        QCPItemStraightLine* centre;
        QCPItemStraightLine* upper;
        QCPItemStraightLine* lower;
    };

    void showIndividuals(const ControlChart& chart, std::optional<Band> band);
    // The seq and time of the point at x, for the crosshair; "" where none is.
    QString whenTaken(double x) const;
    void showMovingRanges(const ControlChart& chart);

    platform::CursorGraph* individuals_;
    platform::CursorGraph* movingRanges_;
    platform::XAxisZoom* individualsZoom_;
    platform::XAxisZoom* movingRangesZoom_;
    QCPGraph* marks_;
    Limits individualLimits_;
    Limits rangeLimits_;  // no lower: a moving range's is 0
    std::vector<ChartSample> samples_;  // of the points shown, at x = 0, 1, ...
};

}  // namespace tarnov
