// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/control_chart_plot.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "model/control_chart_text.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/graph_crosshair.h"
#include "platform/graph/plot_style.h"
#include "platform/graph/x_axis_zoom.h"

namespace tarnov {
namespace {

// Okabe and Ito's colours; the band a pale fill, so it never reads as a limit.
constexpr QRgb kValueColour = 0x0072B2;
constexpr QRgb kCentreColour = 0x009E73;
constexpr QRgb kLimitColour = 0xD55E00;
constexpr QRgb kMarkColour = 0xCC0000;
constexpr QRgb kBandLine = 0xB8E0C8;
constexpr QRgb kBandFill = 0xE6F5EC;

// Points are numbered from 0, so 500 shown points end at x = 499.
constexpr double kLastX = ControlChart::kShownPoints - 1;

// The plot owns the item. It starts hidden and appears once PlaceHorizontalLine is given a value.
QCPItemStraightLine* HorizontalLine(QCustomPlot& plot, QRgb colour, Qt::PenStyle style)
{
    auto* line = new QCPItemStraightLine(&plot);
    QPen pen = platform::PenOf(colour);
    pen.setWidth(2);
    pen.setStyle(style);
    line->setPen(pen);
    line->setVisible(false);
    return line;
}

// A straight line item runs on past its two points across the whole plot, so x = 0 and 1 only give
// it a direction and it stays complete under any zoom. Without a y the line is hidden and keeps
// its old coordinates.
void PlaceHorizontalLine(QCPItemStraightLine& line, std::optional<double> y)
{
    line.setVisible(y.has_value());
    if (y) {
        line.point1->setCoords(0.0, *y);
        line.point2->setCoords(1.0, *y);
    }
}

platform::CursorGraph* NewGraph(QWidget* parent, const QString& name, const QString& yLabel, const QString& access,
                                std::function<QString(double x)> annotate)
{
    auto* graph = new platform::CursorGraph(parent);
    graph->setObjectName(name);
    graph->setAccessibleName(access);
    graph->yAxis->setLabel(yLabel);
    graph->xAxis->setLabel(QStringLiteral("point (newest right)"));
    graph->SetAxisScalingMode(platform::GraphAxis::X, 0.0, kLastX);
    platform::GraphCrosshair::Options readout;
    readout.xUnit = QStringLiteral("point");
    readout.annotate = std::move(annotate);
    new platform::GraphCrosshair(*graph, readout);
    return graph;
}

// Whole readings, as a CursorGraph draws them; a moving range of whole values is whole too.
std::uint16_t Whole(double value)
{
    // Clamped before the cast, since converting a double outside the 16-bit range is undefined.
    // The fraction is cut off: 12.7 becomes 12, and -3 becomes 0.
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0));
}

void ScaleY(platform::CursorGraph& graph, double low, double high)
{
    // Five per cent of the span, but at least 1, so that equal values still get an axis with some
    // height: 100 to 300 is shown as 90 to 310, and 50 to 50 as 49 to 51.
    const double margin = std::max(1.0, 0.05 * (high - low));
    graph.SetAxisScalingMode(platform::GraphAxis::LeftY, low - margin, high + margin);
}

}  // namespace

// Members are made in the order the header declares them, so both graphs exist before the zooms,
// the marks and the lines that are attached to them. samples_ comes last; the annotate lambdas
// only capture this here and read it when they are called.
ControlChartPlot::ControlChartPlot(QWidget* parent)
    : QWidget(parent),
      individuals_(NewGraph(this, QStringLiteral("GRAPHControlChart"), QStringLiteral("Mvalue"),
                            QStringLiteral("Control chart of Mvalue"), [this](double x) { return whenTaken(x); })),
      movingRanges_(NewGraph(this, QStringLiteral("GRAPHMovingRange"), QStringLiteral("moving range"),
                             QStringLiteral("Moving range of Mvalue"), [this](double x) { return whenTaken(x); })),
      individualsZoom_(new platform::XAxisZoom(*individuals_)),
      movingRangesZoom_(new platform::XAxisZoom(*movingRanges_)),
      marks_(individuals_->addGraph()),
      individualLimits_{HorizontalLine(*individuals_, kCentreColour, Qt::SolidLine),
                        HorizontalLine(*individuals_, kLimitColour, Qt::DashLine),
                        HorizontalLine(*individuals_, kLimitColour, Qt::DashLine)},
      rangeLimits_{HorizontalLine(*movingRanges_, kCentreColour, Qt::SolidLine),
                   HorizontalLine(*movingRanges_, kLimitColour, Qt::DashLine), nullptr}
{
    individuals_->setToolTip(QStringLiteral("Mvalue of the last %1 replies; green: the centre line, dashed: the "
                                            "control limits, shaded: the band tVal ± tol, ringed: a rule broken")
                                 .arg(ControlChart::kShownPoints));
    movingRanges_->setToolTip(QStringLiteral("|Mvalue − the one before|; green: MR̄, dashed: its upper limit"));
    // No line between the points: marks_ holds only those that broke a rule, and joining them
    // would suggest a series.
    marks_->setLineStyle(QCPGraph::lsNone);
    QPen ring = platform::PenOf(kMarkColour);
    ring.setWidth(2);
    marks_->setPen(ring);
    marks_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(individuals_, 3);
    layout->addWidget(movingRanges_, 2);
    // One zoom for both: the ranges belong to the points above them.
    connect(individuals_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), movingRanges_,
            [this](const QCPRange& range) {
                // The comparison ends the echo between the two graphs: setting one range makes the
                // other axis signal in turn, and that handler finds the ranges equal and stops.
                if (movingRanges_->xAxis->range() != range) {
                    movingRanges_->xAxis->setRange(range);
                    movingRanges_->queueReplot();
                }
            });
    connect(movingRanges_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), individuals_,
            [this](const QCPRange& range) {
                if (individuals_->xAxis->range() != range) {
                    individuals_->xAxis->setRange(range);
                    individuals_->queueReplot();
                }
            });
    // The signal carries the state of the one graph that changed; a receiver that needs the state
    // of both asks zoomed().
    connect(individualsZoom_, &platform::XAxisZoom::zoomedChanged, this, &ControlChartPlot::zoomedChanged);
    connect(movingRangesZoom_, &platform::XAxisZoom::zoomedChanged, this, &ControlChartPlot::zoomedChanged);
    setMinimumSize(420, 320);
}

// Takes its colours from the constants used for drawing, so legend and plot change together.
std::vector<LegendEntry> ControlChartPlot::Legend()
{
    return {{QStringLiteral("Mvalue"), kValueColour},
            {QStringLiteral("centre line"), kCentreColour},
            {QStringLiteral("control limits (dashed)"), kLimitColour},
            {QStringLiteral("band tVal ± tol (shaded)"), kBandLine},
            {QStringLiteral("rule broken (ringed)"), kMarkColour}};
}

// Rebuilds everything from the chart on each call. samples_ follows the order of chart.points(),
// which is what lets whenTaken use an x position as its index.
void ControlChartPlot::Show(const ControlChart& chart, std::optional<Band> band)
{
    samples_.clear();
    for (const ControlChart::Point& p : chart.points())
        samples_.push_back(p.sample);
    showIndividuals(chart, band);
    showMovingRanges(chart);
}

// Collects the points, the ringed ones and the extremes in one pass, then draws the band ahead of
// the values and moves the limit lines.
void ControlChartPlot::showIndividuals(const ControlChart& chart, std::optional<Band> band)
{
    std::vector<double> x;
    std::vector<std::uint16_t> y;
    QVector<double> markX;
    QVector<double> markY;
    // The axis covers band, points and limits together: a band of 40 to 60, values of 50 to 70 and
    // an upper limit of 75 give 40 to 75 before the margin.
    double low = band ? band->lower() : 0.0;
    double high = band ? band->upper() : 1.0;
    // Without a band the span starts at the first value, not at 0 to 1: values of 500 to 510 would
    // otherwise be squeezed into the top of an axis from 0.
    if (!band && !chart.points().empty())
        low = high = chart.points().front().sample.value;
    for (const ControlChart::Point& p : chart.points()) {
        // The size is read before the push, so the first point gets x = 0.
        x.push_back(static_cast<double>(x.size()));
        y.push_back(Whole(p.sample.value));
        low = std::min(low, p.sample.value);
        high = std::max(high, p.sample.value);
        // One ring per point, however many rules it broke.
        if (p.brokenRules != 0) {
            markX.push_back(x.back());
            markY.push_back(p.sample.value);
        }
    }
    const std::optional<ControlLimits> limits = chart.limits();
    if (limits) {
        // Limits can lie beyond every value and would then be off the axis.
        low = std::min(low, limits->lcl());
        high = std::max(high, limits->ucl());
    }
    individuals_->DeleteGraphPlot(false);
    // One step wider than the points at either end, so the first and last lie inside the shading.
    if (band)
        individuals_->PlotRectangle(-1.0, band->lower(), kLastX + 1.0, band->upper(), kBandLine, kBandFill);
    individuals_->PlotXY(x, y, kValueColour);
    // marks_ and the limit lines are reused between calls and only given new positions. The true
    // says that the keys are already sorted, which holds because x rises with each point.
    marks_->setData(markX, markY, true);
    PlaceHorizontalLine(*individualLimits_.centre, limits ? std::optional(limits->centre) : std::nullopt);
    PlaceHorizontalLine(*individualLimits_.upper, limits ? std::optional(limits->ucl()) : std::nullopt);
    PlaceHorizontalLine(*individualLimits_.lower, limits ? std::optional(limits->lcl()) : std::nullopt);
    ScaleY(*individuals_, low, high);
}

void ControlChartPlot::showMovingRanges(const ControlChart& chart)
{
    std::vector<double> x;
    std::vector<std::uint16_t> y;
    double high = 1.0;
    double index = 0.0;
    for (const ControlChart::Point& p : chart.points()) {
        // A point without a moving range is skipped but still counted in index, so each range
        // stays below its own point: if only the first has none, the ranges start at x = 1.
        if (p.movingRange) {
            x.push_back(index);
            y.push_back(Whole(*p.movingRange));
            high = std::max(high, *p.movingRange);
        }
        index += 1.0;
    }
    const std::optional<ControlLimits> limits = chart.limits();
    if (limits)
        high = std::max(high, limits->mrUcl());
    movingRanges_->DeleteGraphPlot(false);
    movingRanges_->PlotXY(x, y, kValueColour);
    PlaceHorizontalLine(*rangeLimits_.centre, limits ? std::optional(limits->mrBar) : std::nullopt);
    PlaceHorizontalLine(*rangeLimits_.upper, limits ? std::optional(limits->mrUcl()) : std::nullopt);
    // Ranges are absolute differences, so the axis starts at 0. A tenth is left free above: a
    // highest value of 50 gives 55, and ranges that are all 0 give 1.1, from the starting value of
    // high.
    movingRanges_->SetAxisScalingMode(platform::GraphAxis::LeftY, 0.0, high * 1.1);
}

QString ControlChartPlot::whenTaken(double x) const
{
    // Takes the nearest point: x = 41.6 reads point 42. Positions left of 0 count as point 0,
    // since a negative number must not be converted to an unsigned index; positions past the last
    // point give an empty text.
    const auto point = static_cast<std::size_t>(std::max(0.0, std::round(x)));
    if (point >= samples_.size())
        return {};
    const ChartSample& s = samples_[point];
    return QStringLiteral("seq %1, %2").arg(s.seq).arg(QString::fromStdString(TimeOfDay(s.time)));
}

// Reads back what the graph holds, so it tells the rings of the last Show, in order of x.
std::vector<QPointF> ControlChartPlot::marks() const
{
    std::vector<QPointF> shown;
    for (auto it = marks_->data()->constBegin(); it != marks_->data()->constEnd(); ++it)
        shown.emplace_back(it->key, it->value);
    return shown;
}

void ControlChartPlot::ShowWholeRange()
{
    // Both are reset because zoomed() is true while either helper still reports a zoom.
    individualsZoom_->Reset();
    movingRangesZoom_->Reset();
}

bool ControlChartPlot::zoomed() const
{
    return individualsZoom_->zoomed() || movingRangesZoom_->zoomed();
}

}  // namespace tarnov
