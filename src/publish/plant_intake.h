// SPDX-License-Identifier: GPL-3.0-or-later
// What the plant view makes of the messages under a prefix: one tile for
// each sensor id that sent a message of a kind it knows, fed with the
// decoded message. A measurement that QoS 1 brought again is not counted
// twice, so a tile's count is what its publisher published. Anyone may
// publish under the prefix: the tiles stop at kMostTiles, so that a flood of
// made-up ids cannot take the memory, and what the ids past them send is
// counted in refused. No widgets.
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
    // Far more sensors than a plant has, each tile's window well within memory.
    static constexpr std::size_t kMostTiles = 1000;

    // now: seconds on a steady clock. The index of the tile the message
    // went to; nullopt for a message of another kind, one that is not what
    // its topic says (counted in unreadable; it makes no tile), or one of a
    // new sensor once the tiles are full (counted in refused).
    std::optional<std::size_t> Take(const MqttSubscriber::Message& message, double now);

    const std::vector<std::unique_ptr<PlantTile>>& tiles() const { return tiles_; }
    const PlantTile* Find(const std::string& sensorId) const;
    std::uint64_t unreadable() const { return unreadable_; }
    std::uint64_t refused() const { return refused_; }

private:
    PlantTile* TileOf(const std::string& sensorId);  // nullptr when a new one finds the tiles full
    bool Unreadable();
    bool TakeMeasurement(const std::string& id, const std::string& payload, double now);
    bool TakeAlarm(const std::string& id, const std::string& payload, double now);
    bool TakeState(const std::string& id, const std::string& payload, double now);
    bool TakeStatusOrInfo(const std::string& id, const std::string& kind, const std::string& payload, double now);

    std::vector<std::unique_ptr<PlantTile>> tiles_;  // in the order first heard; indexes stay
    std::map<std::string, std::size_t> index_;
    SequenceAccounting seqs_;
    std::uint64_t unreadable_ = 0;
    std::uint64_t refused_ = 0;
};

}  // namespace tarnov
