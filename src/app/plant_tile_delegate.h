// SPDX-License-Identifier: GPL-3.0-or-later
// How the plant view paints a tile: amber for an alarm, grey for a sensor
// offline or silent, white for one in control; the id in bold above the
// figures. Text from the broker is painted as plain text.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tarnov {

// The tile's fill for a look (TileLook as the model's LookRole gives it).
QColor TileColour(int look);

class PlantTileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tarnov
