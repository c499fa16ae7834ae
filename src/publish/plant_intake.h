// SPDX-License-Identifier: GPL-3.0-or-later
// What the plant view makes of the messages under a prefix: one tile for
// each sensor id that sent a message of a kind it knows, fed with the
// decoded message. A measurement that QoS 1 brought again is not counted
// twice, so a tile's count is what its publisher published. No widgets.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/plant_tile.h"
#include "publish/mqtt_subscriber.h"
#include "publish/sequence_accounting.h"

namespace tarnov {

class PlantIntake {
public:
    // now: seconds on a steady clock. The index of the tile the message
    // went to; nullopt for a message of another kind, or one that is not
    // what its topic says (counted in unreadable).
    std::optional<std::size_t> Take(const MqttSubscriber::Message& message, double now);

    const std::vector<std::unique_ptr<PlantTile>>& tiles() const { return tiles_; }
    const PlantTile* Find(const std::string& sensorId) const;
    std::uint64_t unreadable() const { return unreadable_; }

private:
    PlantTile& TileOf(const std::string& sensorId);
    bool TakeMeasurement(PlantTile& tile, const std::string& payload, double now);
    bool TakeAlarm(PlantTile& tile, const std::string& payload, double now);
    bool TakeState(PlantTile& tile, const std::string& payload, double now);

    std::vector<std::unique_ptr<PlantTile>> tiles_;  // in the order first heard; indexes stay
    std::map<std::string, std::size_t> index_;
    SequenceAccounting seqs_;
    std::uint64_t unreadable_ = 0;
};

}  // namespace tarnov
