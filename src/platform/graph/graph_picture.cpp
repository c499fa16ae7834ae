// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/graph_picture.h"

#include <QPainter>

#include <algorithm>

#include <qcustomplot.h>

#include "platform/graph/caption_layout.h"

namespace tarnov {
namespace {

// Composes the picture from three bands: caption on top, plot in the middle, legend below.
// DrawGraphPicture lays out the caption first, because the width it gets back, which can exceed
// the plot's, decides where the legend wraps and how large the image is. The plot is then rendered
// with the y axis changed for that one call, and all bands are painted onto a white image that
// also stores the caption as text.
constexpr int kMargin = 6;
constexpr int kSwatch = 12;  // side of a legend entry's colour square
constexpr int kEntryGap = 18;

// Shows the y axis's ticks and label while a picture is drawn, when the
// widget hides them, and puts the axis back as it was.
class ShownYAxis {
public:
    ShownYAxis(QCPAxis& axis, const QString& label) : axis_(axis), ticks_(axis.ticks()), tickLabels_(axis.tickLabels()),
                                                      label_(axis.label())
    {
        // An axis that already shows tick labels keeps its own label; the caption's is ignored.
        if (label.isEmpty() || tickLabels_)
            return;
        axis.setTicks(true);
        axis.setTickLabels(true);
        axis.setLabel(label);
    }
    // Also runs after the constructor's early return, writing back values the axis still has.
    ~ShownYAxis()
    {
        axis_.setTicks(ticks_);
        axis_.setTickLabels(tickLabels_);
        axis_.setLabel(label_);
    }
    ShownYAxis(const ShownYAxis&) = delete;
    ShownYAxis& operator=(const ShownYAxis&) = delete;

private:
    QCPAxis& axis_;
    bool ticks_;
    bool tickLabels_;
    QString label_;
};

// Where each legend entry goes, left to right, wrapped to width; its height.
struct LegendPlace {
    std::vector<QPoint> at;  // top left of each entry's swatch
    int height = 0;
};

// With metrics 16 high, rows are 16 + 3 = 19 apart. In a width of 200, two names 80 wide make
// entries of 12 + 6 + 80 = 98: the first sits at x 6, the second would reach 122 + 98 = 220, past
// 194, and wraps to (6, 19). The height is then 19 + 19 + 6 = 44.
LegendPlace PlaceLegend(const std::vector<LegendEntry>& legend, const QFontMetrics& metrics, int width)
{
    LegendPlace place;
    const int line = std::max(metrics.height(), kSwatch) + kMargin / 2;
    int x = kMargin;
    int y = 0;
    for (const LegendEntry& entry : legend) {
        const int entryWidth = kSwatch + kMargin + metrics.horizontalAdvance(entry.name);
        // The first test keeps an entry wider than the picture from leaving an empty row above it.
        if (x > kMargin && x + entryWidth > width - kMargin) {
            x = kMargin;
            y += line;
        }
        place.at.emplace_back(x, y);
        x += entryWidth + kEntryGap;
    }
    place.height = legend.empty() ? 0 : y + line + kMargin;
    return place;
}

// The mask drops the top byte, so 0x0000FF named Level gives "#0000ff: Level".
QString Description(const GraphCaption& caption)
{
    QStringList entries;
    for (const LegendEntry& entry : caption.legend)
        entries << QStringLiteral("#%1: %2").arg(entry.colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(entry.name);
    return entries.join(QLatin1Char('\n'));
}

// Needs the place computed from this same legend, and the painter set to the font PlaceLegend
// measured with.
void DrawLegend(QPainter& painter, const GraphCaption& caption, const LegendPlace& place, int top)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = std::max(metrics.height(), kSwatch);
    for (std::size_t i = 0; i < caption.legend.size(); ++i) {
        const QPoint at = place.at[i] + QPoint(0, top);
        painter.fillRect(QRect(at + QPoint(0, (line - kSwatch) / 2), QSize(kSwatch, kSwatch)),
                         QColor::fromRgb(caption.legend[i].colour));
        const QString& name = caption.legend[i].name;
        painter.drawText(QRect(at + QPoint(kSwatch + kMargin, 0), QSize(metrics.horizontalAdvance(name) + 1, line)),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
    }
}

}  // namespace

QImage DrawGraphPicture(QCustomPlot& graph, QSize plotSize, const GraphCaption& caption)
{
    QFont titleFont = graph.font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics metrics(graph.font());
    const CaptionLayout top =
        LayOutCaption(caption.title, titleMetrics, caption.time, metrics, plotSize.width(), kMargin);
    const int titleHeight = top.height;
    const LegendPlace legend = PlaceLegend(caption.legend, metrics, top.width);
    const int plotHeight = plotSize.height();
    const QSize size(top.width, titleHeight + plotHeight + legend.height);

    QPixmap plot;
    {
        // The inner scope restores the widget's axis as soon as the pixmap is taken.
        const ShownYAxis yAxis(*graph.yAxis, caption.yAxisLabel);
        plot = graph.toPixmap(plotSize.width(), plotHeight);
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(top.titleRect, Qt::AlignLeft | Qt::AlignVCenter, top.title);
    painter.setFont(graph.font());
    painter.drawText(top.timeRect, Qt::AlignRight | Qt::AlignVCenter, caption.time);
    painter.drawPixmap(0, titleHeight, plot);
    DrawLegend(painter, caption, legend, titleHeight + plotHeight + kMargin / 2);
    painter.end();

    // Stores the caption's own title, not top.title, which is what the layout returned for
    // drawing.
    image.setText(QStringLiteral("Title"), caption.title);
    image.setText(QStringLiteral("Creation Time"), caption.time);
    image.setText(QStringLiteral("Software"), caption.software);
    image.setText(QStringLiteral("Description"), Description(caption));
    return image;
}

}  // namespace tarnov
