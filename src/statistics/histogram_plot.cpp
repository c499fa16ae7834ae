// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/histogram_plot.h"

#include "platform/graph/plot_style.h"

namespace tarnov {
namespace {

constexpr QRgb kBarColour = 0x4682B4;
constexpr QRgb kLimitColour = 0xFF0000;
constexpr QRgb kTargetColour = 0x008000;

QCPItemStraightLine* VerticalLine(QCustomPlot& plot, QRgb colour, Qt::PenStyle style)
{
    QPen pen = platform::PenOf(colour);
    pen.setWidth(2);
    pen.setStyle(style);
    return platform::NewVerticalLine(plot, pen);
}

}  // namespace

HistogramPlot::HistogramPlot(QWidget* parent)
    : QueuedPlot(parent),
      bars_(new QCPBars(xAxis, yAxis)),
      lower_(VerticalLine(*this, kLimitColour, Qt::SolidLine)),
      upper_(VerticalLine(*this, kLimitColour, Qt::SolidLine)),
      target_(VerticalLine(*this, kTargetColour, Qt::DashLine))
{
    platform::ApplyPlotStyle(*this);
    // Upright rectangles and lines only: antialiasing would only blur their edges, at a cost every frame.
    setNotAntialiasedElements(QCP::aeAll);
    bars_->setPen(platform::PenOf(kBarColour));
    bars_->setBrush(QColor(kBarColour));
    bars_->setWidthType(QCPBars::wtPlotCoords);
    xAxis->setLabel(QStringLiteral("Mvalue"));
    yAxis->setLabel(QStringLiteral("count"));
    // Counts are whole: ticks at whole multiples only.
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(1.0);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    yAxis->setTicker(ticker);
    setMinimumSize(320, 200);
}

std::vector<LegendEntry> HistogramPlot::Legend()
{
    return {{QStringLiteral("count of Mvalue"), kBarColour},
            {QStringLiteral("band limits tVal ± tol"), kLimitColour},
            {QStringLiteral("target tVal (dashed)"), kTargetColour}};
}

void HistogramPlot::Show(const std::optional<BandHistogram>& h, std::optional<Band> band)
{
    QVector<double> centres;
    QVector<double> counts;
    if (h) {
        for (int bin = 0; bin < h->bins(); ++bin) {
            centres.push_back((h->binFrom(bin) + h->binTo(bin)) / 2.0);
            counts.push_back(static_cast<double>(h->count(bin)));
        }
        bars_->setWidth(h->binWidth());
        platform::SetUsableRange(*xAxis, h->binFrom(0) - 0.5, h->binTo(h->bins() - 1) + 0.5);
        platform::SetUsableRange(*yAxis, 0, 1.1 * static_cast<double>(h->highest()));
    }
    bars_->setData(centres, counts, true);
    if (band) {
        // Whole values sit at the centre of their bin; a limit is drawn half a
        // value outside it, between the last value in the band and the first out.
        platform::PlaceVerticalLine(*lower_, band->lower() - 0.5);
        platform::PlaceVerticalLine(*upper_, band->upper() + 0.5);
        platform::PlaceVerticalLine(*target_, band->target);
    }
    queueReplot();
}

}  // namespace tarnov
