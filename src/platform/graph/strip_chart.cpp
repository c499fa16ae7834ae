// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/strip_chart.h"

#include "platform/graph/plot_style.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarnov::platform {
namespace {

// Keeps a bounded queue of recent values for each trace and rebuilds the plotted points from these
// queues. Calls that change points, names or the trace count update that state first, then go
// through redraw, which refills the shown QCPGraphs and queues one paint. Colour and y range
// changes leave the points alone and only queue the paint. Callers number traces from 1, while the
// arrays start at 0.
constexpr std::array<QRgb, StripChart::kMaxTraces> kDefaultColours{
    0x000000, 0x0000FF, 0xFF0000, 0x008000, 0x800080,
};

void DropOldest(std::deque<double>& history, int keep)
{
    while (history.size() > static_cast<std::size_t>(keep))
        history.pop_front();
}

// Live modes redraw the whole history for every reply. Clearing keeps the
// trace's storage, so refilling it allocates nothing once the screen is full.
void ShowHistory(QCPGraph& trace, const std::deque<double>& history)
{
    QCPGraphDataContainer& points = *trace.data();
    points.clear();
    // Positions are counted afresh each time, so dropping the oldest value shifts the curve one
    // step left.
    double x = 0.0;
    for (const double value : history)
        points.add(QCPGraphData(x++, value));
}

// The legend's items; a wrapped legend's grid has empty cells too.
std::vector<const QCPAbstractLegendItem*> LegendItems(const QCPLegend& legend)
{
    std::vector<const QCPAbstractLegendItem*> items;
    for (int index = 0; index < legend.itemCount(); ++index)
        if (const QCPAbstractLegendItem* item = legend.item(index))
            items.push_back(item);
    return items;
}

// The width the items need in rows of the given number of columns: each
// column as wide as its widest item.
int RowWidth(const std::vector<const QCPAbstractLegendItem*>& items, std::size_t columns, int spacing)
{
    std::vector<int> widths(columns, 0);
    for (std::size_t index = 0; index < items.size(); ++index) {
        int& width = widths[index % columns];
        width = std::max(width, items[index]->minimumOuterSizeHint().width());
    }
    return std::accumulate(widths.begin(), widths.end(), 0) + static_cast<int>(columns - 1) * spacing;
}

}  // namespace

StripChart::StripChart(QWidget* parent) : QueuedPlot(parent)
{
    ApplyPlotStyle(*this);
    for (int index = 0; index < kMaxTraces; ++index) {
        traces_[index] = addGraph();
        traces_[index]->setPen(PenOf(kDefaultColours[index]));
    }
    // 100 points occupy x = 0 to 99; a single point would give 0 to 0, which is widened to 0 to 1.
    SetUsableRange(*xAxis, 0.0, pointsPerScreen_ - 1.0);
    redraw();
}

void StripChart::SetPointsPerScreen(int points)
{
    points = std::max(points, 1);
    if (points == pointsPerScreen_)
        return;
    pointsPerScreen_ = points;
    // Hidden traces are trimmed too, so none exceeds the new limit when shown again.
    for (auto& history : history_)
        DropOldest(history, pointsPerScreen_);
    SetUsableRange(*xAxis, 0.0, pointsPerScreen_ - 1.0);
    redraw();
}

void StripChart::SetTraceCount(int traces)
{
    traces = std::clamp(traces, 1, kMaxTraces);
    if (traces == traceCount_)
        return;
    traceCount_ = traces;
    redraw();
    wrapLegend();
}

void StripChart::SetTraceColour(int trace, QRgb colour)
{
    if (!IsTrace(trace) || traceColour(trace) == colour)
        return;
    QPen pen = traces_[trace - 1]->pen();
    pen.setColor(QColor::fromRgb(colour));
    traces_[trace - 1]->setPen(pen);
    queueReplot();
}

void StripChart::SetTraceLine(int trace, Qt::PenStyle style, double width)
{
    if (!IsTrace(trace))
        return;
    QPen pen = traces_[trace - 1]->pen();
    pen.setStyle(style);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);  // square caps would lengthen each dash into its gap
    traces_[trace - 1]->setPen(pen);
    queueReplot();
}

// A layerable joins the end of its layer, which is drawn last.
void StripChart::SetDrawingOrder(const std::array<int, kMaxTraces>& bottomFirst)
{
    for (const int trace : bottomFirst)
        if (IsTrace(trace))
            traces_[trace - 1]->setLayer(traces_[trace - 1]->layer());
    queueReplot();
}

QRgb StripChart::traceColour(int trace) const
{
    // 0 is also black, so it does not by itself reveal a bad trace number.
    return IsTrace(trace) ? RgbOf(traces_[trace - 1]->pen().color()) : 0;
}

void StripChart::SetTraceNames(const std::array<QString, kMaxTraces>& names)
{
    for (int index = 0; index < kMaxTraces; ++index)
        traces_[index]->setName(names[index]);
    if (!legend->visible()) {
        // A row of its own above the axes: inside them it would cover the newest points.
        axisRect()->insetLayout()->take(legend);
        plotLayout()->insertRow(0);
        plotLayout()->addElement(0, 0, legend);
        plotLayout()->setRowStretchFactor(0, 0.001);
        legend->setFillOrder(QCPLegend::foColumnsFirst);
        legend->setBorderPen(Qt::NoPen);
        legend->setMargins(QMargins(2, 0, 2, 0));
        legend->setVisible(true);
    }
    redraw();
    wrapLegend();
}

void StripChart::resizeEvent(QResizeEvent* event)
{
    wrapLegend();
    QueuedPlot::resizeEvent(event);
}

// As many columns as the width holds, the rest on further rows: a name cut
// short names nothing.
void StripChart::wrapLegend()
{
    const std::vector<const QCPAbstractLegendItem*> items = LegendItems(*legend);
    if (!legend->visible() || items.empty())
        return;
    const QMargins margins = legend->margins();
    const int room = width() - margins.left() - margins.right();
    std::size_t columns = items.size();
    while (columns > 1 && RowWidth(items, columns, legend->columnSpacing()) > room)
        --columns;
    if (legend->wrap() == static_cast<int>(columns))
        return;
    legend->setWrap(static_cast<int>(columns));
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    queueReplot();
}

void StripChart::SetLeftAxisRange(double min, double max)
{
    SetUsableRange(*yAxis, min, max);
    queueReplot();
}

std::pair<double, double> StripChart::leftAxisRange() const
{
    return {yAxis->range().lower, yAxis->range().upper};
}

void StripChart::PlotStripChart(std::span<const double> values)
{
    const auto traces = static_cast<std::size_t>(traceCount_);
    // Seven values for three traces make two points, and values[6] is dropped.
    const std::size_t wholePoints = values.size() / traces;
    for (std::size_t point = 0; point < wholePoints; ++point) {
        for (std::size_t trace = 0; trace < traces; ++trace) {
            // With three traces, point 1 of the third trace is values[1 * 3 + 2], or values[5].
            history_[trace].push_back(values[point * traces + trace]);
            DropOldest(history_[trace], pointsPerScreen_);
        }
    }
    redraw();
}

std::vector<double> StripChart::traceValues(int trace) const
{
    if (!IsTrace(trace))
        return {};
    const auto& history = history_[trace - 1];
    return {history.begin(), history.end()};
}

void StripChart::ClearStripChart()
{
    for (auto& history : history_)
        history.clear();
    redraw();
}

// Only the shown traces are refreshed; a trace shown again later is
// refreshed by the call that shows it.
void StripChart::redraw()
{
    for (int index = 0; index < kMaxTraces; ++index) {
        const bool shown = index < traceCount_;
        traces_[index]->setVisible(shown);
        // QueuedPlot turns automatic legend entries off, so they are kept here; adding one already
        // present changes nothing.
        if (shown)
            traces_[index]->addToLegend();
        else
            traces_[index]->removeFromLegend();
        if (shown)
            ShowHistory(*traces_[index], history_[index]);
    }
    queueReplot();
}

}  // namespace tarnov::platform
