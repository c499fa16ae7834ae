// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/x_axis_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/graph/cursor_graph.h"

namespace tarnov::platform {

XAxisZoom::XAxisZoom(CursorGraph& graph) : QObject(&graph), graph_(graph)
{
    graph.setInteraction(QCP::iRangeDrag, true);
    graph.setInteraction(QCP::iRangeZoom, true);
    graph.axisRect()->setRangeDrag(Qt::Horizontal);
    graph.axisRect()->setRangeZoom(Qt::Horizontal);
    connect(graph.xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &XAxisZoom::keepInside);
}

void XAxisZoom::Reset()
{
    const auto [lower, upper] = graph_.scaledRange(GraphAxis::X);
    graph_.xAxis->setRange(lower, upper);
    graph_.queueReplot();
}

bool XAxisZoom::zoomed() const
{
    return zoomed_;
}

// Called for every change of the x range, the program's own scaling too.
void XAxisZoom::keepInside()
{
    const auto [lower, upper] = graph_.scaledRange(GraphAxis::X);
    const double whole = upper - lower;
    const QCPRange shown = graph_.xAxis->range();
    const double width = std::clamp(shown.size(), std::min(kNarrowest, whole), whole);
    const double left = std::clamp(shown.center() - width / 2, lower, upper - width);
    // Rounding must not make the correction correct itself again.
    const double slack = whole * 1e-9;
    if (std::abs(left - shown.lower) > slack || std::abs(left + width - shown.upper) > slack)
        graph_.xAxis->setRange(left, left + width);  // comes back here once, already inside

    const bool zoomed = width < whole - slack;
    if (zoomed != zoomed_) {
        zoomed_ = zoomed;
        emit zoomedChanged(zoomed);
    }
}

}  // namespace tarnov::platform
