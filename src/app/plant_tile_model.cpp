// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plant_tile_model.h"

#include "model/plant_tile_text.h"

namespace tarnov {
namespace {

QString Joined(const std::vector<std::string>& lines, const QString& between)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts.append(QString::fromStdString(line));
    return texts.join(between);
}

}  // namespace

void PlantTileModel::Take(const std::deque<MqttSubscriber::Message>& messages, double now)
{
    for (const MqttSubscriber::Message& message : messages) {
        // A new tile is recognised by the count growing, and its index is the count before: with 3
        // tiles held, the new one is tile 3. A message for a known sensor, or one that made no
        // tile, adds no row.
        const std::size_t before = intake_.tiles().size();
        intake_.Take(message, now);
        if (intake_.tiles().size() == before)
            continue;
        const int row = static_cast<int>(order_.size());
        // The intake already holds the tile, but rowCount reads order_, so the view's row appears
        // between begin and end as Qt requires.
        beginInsertRows({}, row, row);
        order_.push_back(before);
        endInsertRows();
    }
}

void PlantTileModel::Refresh(double now)
{
    now_ = now;
    Reorder(now);
    if (!order_.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void PlantTileModel::SetSort(TileSort sort, double now)
{
    sort_ = sort;
    Refresh(now);
}

void PlantTileModel::Reorder(double now)
{
    std::vector<const PlantTile*> tiles;
    for (const auto& tile : intake_.tiles())
        tiles.push_back(tile.get());
    std::vector<std::size_t> order = TileOrder(tiles, sort_, now);
    // An unchanged order sends no layout signals, which would make the view lay out its tiles
    // again for nothing.
    if (order == order_)
        return;
    emit layoutAboutToBeChanged();
    // The current tile and the selection stay on their sensors.
    std::vector<int> rowOf(order.size());
    // Turns row to tile into tile to row. If the rows held tiles 0, 1, 2 and now hold 2, 0, 1,
    // rowOf is 1, 2, 0: an index on row 0 (tile 0) moves to row 1.
    for (std::size_t row = 0; row < order.size(); ++row)
        rowOf[order[row]] = static_cast<int>(row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after.append(index(rowOf[order_[static_cast<std::size_t>(old.row())]]));
    // Replaced after the loop above, which still needs the old order to tell which tile an old row
    // showed.
    order_ = std::move(order);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

const PlantTile* PlantTileModel::tile(const QModelIndex& index) const
{
    // Callers get null for an invalid index, such as a click beside the tiles, and have to check
    // for it.
    if (!index.isValid() || index.row() >= rowCount())
        return nullptr;
    return intake_.tiles()[order_[static_cast<std::size_t>(index.row())]].get();
}

int PlantTileModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: a valid parent is a tile, and answers 0.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

QVariant PlantTileModel::data(const QModelIndex& index, int role) const
{
    const PlantTile* t = tile(index);
    if (!t)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Joined(TileLines(*t, now_), QStringLiteral("\n"));
    case Qt::AccessibleTextRole:
        // The same lines as one sentence-like text for a screen reader, with commas for the line
        // breaks.
        return Joined(TileLines(*t, now_), QStringLiteral(", "));
    case LookRole:
        return static_cast<int>(t->look(now_));
    case SensorIdRole:
        return QString::fromStdString(t->sensorId());
    default:
        return {};
    }
}

}  // namespace tarnov
