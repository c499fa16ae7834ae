// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plant_tile_delegate.h"

#include <QPainter>

#include "app/plant_tile_model.h"
#include "model/plant_tile.h"

namespace tarnov {
namespace {

constexpr int kMargin = 6;
// The lines sizeHint makes room for. paint draws every line it is given without clipping to the
// tile, so a longer text needs a larger number here.
constexpr int kLines = 8;  // TileLines
constexpr int kWidthInCharacters = 40;

}  // namespace

QColor TileColour(int look)
{
    switch (static_cast<TileLook>(look)) {
    case TileLook::Alarm:
        return QColor(QRgb{0xFFBF00});  // amber
    case TileLook::Silent:
        return QColor(QRgb{0xB4B4B4});
    case TileLook::InControl:
        break;
    }
    // White is the answer for InControl and also for a number that is no TileLook.
    return QColor(QRgb{0xFFFFFF});
}

void PlantTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view paints its other tiles with the same painter, so pen and font are put back at the
    // end.
    painter->save();
    const QRect tile = option.rect.adjusted(2, 2, -2, -2);
    painter->fillRect(tile, TileColour(index.data(PlantTileModel::LookRole).toInt()));
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(current ? option.palette.highlight().color() : QColor(QRgb{0x606060}), current ? 3 : 1));
    painter->drawRect(tile);
    painter->setPen(QColor(QRgb{0x000000}));
    const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
    const QFontMetrics metrics(option.font);
    // The bottom is not inset because the height is set to one line just below; the rectangle then
    // moves down a line at a time.
    QRect line = tile.adjusted(kMargin, kMargin, -kMargin, 0);
    line.setHeight(metrics.height());
    for (int i = 0; i < lines.size(); ++i) {
        QFont font = option.font;
        font.setBold(i == 0);
        painter->setFont(font);
        // Measured in the line's own font: the bold first line is wider than option.font would
        // tell.
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(lines[i], Qt::ElideRight, line.width()));
        line.translate(0, metrics.height());
    }
    painter->restore();
}

QSize PlantTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(option.font);
    return {metrics.averageCharWidth() * kWidthInCharacters + 2 * kMargin + 4,
            metrics.height() * kLines + 2 * kMargin + 4};
}

}  // namespace tarnov
