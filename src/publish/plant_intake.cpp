// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/plant_intake.h"

#include "publish/mqtt_messages.h"

namespace tarnov {
namespace {

bool KnownKind(const std::string& kind)
{
    return kind == "measurement" || kind == "status" || kind == "info";
}

}  // namespace

std::optional<std::size_t> PlantIntake::Take(const MqttSubscriber::Message& message, double now)
{
    const std::string& kind = message.topic.kind;
    if (!KnownKind(kind))
        return std::nullopt;
    const std::string& id = message.topic.sensorId;
    PlantTile& tile = TileOf(id);
    if (kind == "measurement" && !TakeMeasurement(tile, message.payload, now))
        return std::nullopt;
    if (kind == "status")
        tile.TakeStatus(message.payload, now);
    if (kind == "info") {
        if (const auto started = ParseInfoStarted(message.payload))
            seqs_.Started(id, *started);
        tile.TakeOther(now);
    }
    return index_.at(id);
}

const PlantTile* PlantIntake::Find(const std::string& sensorId) const
{
    const auto found = index_.find(sensorId);
    return found == index_.end() ? nullptr : tiles_[found->second].get();
}

PlantTile& PlantIntake::TileOf(const std::string& sensorId)
{
    const auto [at, made] = index_.try_emplace(sensorId, tiles_.size());
    if (made)
        tiles_.push_back(std::make_unique<PlantTile>(sensorId));
    return *tiles_[at->second];
}

bool PlantIntake::TakeMeasurement(PlantTile& tile, const std::string& payload, double now)
{
    const auto message = ParseMeasurementMessage(payload);
    if (!message) {
        ++unreadable_;
        return false;
    }
    if (seqs_.Take(tile.sensorId(), message->seq, now).verdict == SequenceAccounting::Verdict::Redelivery)
        return false;
    tile.TakeMeasurement(message->seq, message->time, message->values, now);
    return true;
}

}  // namespace tarnov
