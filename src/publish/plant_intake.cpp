// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/plant_intake.h"

#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"

namespace tarnov {
namespace {

// Sorts received messages by kind and feeds each to its sensor's tile. Take picks a handler, which
// gets the tile from TileOf and updates it; false from a handler becomes nullopt. tiles_ and
// index_ grow together, in TileOf alone, and seqs_ is told only of ids that have a tile.
bool KnownKind(const std::string& kind)
{
    return kind == "measurement" || kind == "status" || kind == "info" || kind == "alarm" || kind == "state";
}

// "Rule 5: 6 in a row rising or falling", as the state names an open rule.
std::string RuleText(const PublishedAlarm& alarm)
{
    return "Rule " + std::to_string(alarm.rule) + ": " + alarm.name;
}

}  // namespace

std::optional<std::size_t> PlantIntake::Take(const MqttSubscriber::Message& message, double now)
{
    const std::string& kind = message.topic.kind;
    if (!KnownKind(kind))
        return std::nullopt;
    const std::string& id = message.topic.sensorId;
    const std::string& payload = message.payload;
    bool taken = false;
    if (kind == "measurement")
        taken = TakeMeasurement(id, payload, now);
    else if (kind == "alarm")
        taken = TakeAlarm(id, payload, now);
    else if (kind == "state")
        taken = TakeState(id, payload, now);
    else
        taken = TakeStatusOrInfo(id, kind, payload, now);
    if (!taken)
        return std::nullopt;
    // at() finds the id: a handler returns true only after TileOf has found or made its tile.
    return index_.at(id);
}

const PlantTile* PlantIntake::Find(const std::string& sensorId) const
{
    const auto found = index_.find(sensorId);
    return found == index_.end() ? nullptr : tiles_[found->second].get();
}

PlantTile* PlantIntake::TileOf(const std::string& sensorId)
{
    if (const auto found = index_.find(sensorId); found != index_.end())
        return tiles_[found->second].get();
    // Checked after the lookup, so sensors that have a tile go on when the tiles are full. Each
    // message from a further id adds to the count, not each id.
    if (tiles_.size() >= kMostTiles) {
        ++refused_;
        return nullptr;
    }
    index_.emplace(sensorId, tiles_.size());
    tiles_.push_back(std::make_unique<PlantTile>(sensorId));
    return tiles_.back().get();
}

bool PlantIntake::Unreadable()
{
    ++unreadable_;
    return false;
}

bool PlantIntake::TakeMeasurement(const std::string& id, const std::string& payload, double now)
{
    const auto message = ParseMeasurementMessage(payload);
    if (!message)
        return Unreadable();
    PlantTile* tile = TileOf(id);
    if (!tile)
        return false;
    // After TileOf, so that a refused id adds nothing to seqs_. With 7 the only last number,
    // another 7 is a redelivery and leaves the tile alone; a 1 is a new sequence and is fed to it.
    if (seqs_.Take(id, message->seq, now).verdict == SequenceAccounting::Verdict::Redelivery)
        return false;
    tile->TakeMeasurement(message->seq, message->time, message->values, now);
    return true;
}

bool PlantIntake::TakeAlarm(const std::string& id, const std::string& payload, double now)
{
    const auto alarm = ParseAlarmMessage(payload);
    if (!alarm)
        return Unreadable();
    PlantTile* tile = TileOf(id);
    if (!tile)
        return false;
    tile->TakeAlarm({RuleText(*alarm), alarm->seq, alarm->time, alarm->value}, now);
    return true;
}

bool PlantIntake::TakeState(const std::string& id, const std::string& payload, double now)
{
    const auto state = ParseStateMessage(payload);
    if (!state)
        return Unreadable();
    PlantTile* tile = TileOf(id);
    if (!tile)
        return false;
    // Without an open rule the tile gets an empty text, whatever the message's own says.
    tile->TakeState(state->openRule ? state->text : std::string(), now);
    return true;
}

bool PlantIntake::TakeStatusOrInfo(const std::string& id, const std::string& kind, const std::string& payload,
                                   double now)
{
    PlantTile* tile = TileOf(id);
    if (!tile)
        return false;
    if (kind == "status") {
        tile->TakeStatus(payload, now);
        return true;
    }
    // An info whose start cannot be read is not counted as unreadable and still reaches the tile.
    // A new start clears the sensor's sequences, so its next measurement is taken as a first.
    if (const auto started = ParseInfoStarted(payload))
        seqs_.Started(id, *started);
    tile->TakeOther(now);
    return true;
}

}  // namespace tarnov
