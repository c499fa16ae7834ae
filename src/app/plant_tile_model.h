// SPDX-License-Identifier: GPL-3.0-or-later
// The plant view's tiles as a list model: one row a sensor, in the order
// asked for (by state or by id). Messages are taken in batches and the view
// told once a batch (Refresh), never once a message.
#pragma once

#include <QAbstractListModel>

#include <deque>
#include <vector>

#include "model/plant_tile.h"
#include "publish/mqtt_subscriber.h"
#include "publish/plant_intake.h"

namespace tarnov {

class PlantTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { LookRole = Qt::UserRole + 1, SensorIdRole };

    using QAbstractListModel::QAbstractListModel;

    // The messages into their tiles; a new sensor's tile is added last until the next Refresh.
    void Take(const std::deque<MqttSubscriber::Message>& messages, double now);

    // Sorts again and tells the view that every tile may have changed: a
    // tile's silence changes with time alone.
    void Refresh(double now);
    void SetSort(TileSort sort, double now);

    const PlantTile* tile(const QModelIndex& index) const;
    const PlantIntake& intake() const { return intake_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Reorder(double now);

    PlantIntake intake_;
    std::vector<std::size_t> order_;  // row → the intake's tile
    TileSort sort_ = TileSort::ByState;
    double now_ = 0.0;  // of the last Refresh: what the rows show
};

}  // namespace tarnov
