// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/plant_intake.h"

#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"

namespace tarnov {
namespace {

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
    PlantTile& tile = TileOf(id);
    if (kind == "measurement" && !TakeMeasurement(tile, message.payload, now))
        return std::nullopt;
    if (kind == "alarm" && !TakeAlarm(tile, message.payload, now))
        return std::nullopt;
    if (kind == "state" && !TakeState(tile, message.payload, now))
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

bool PlantIntake::TakeAlarm(PlantTile& tile, const std::string& payload, double now)
{
    const auto alarm = ParseAlarmMessage(payload);
    if (!alarm) {
        ++unreadable_;
        return false;
    }
    tile.TakeAlarm({RuleText(*alarm), alarm->seq, alarm->time, alarm->value}, now);
    return true;
}

bool PlantIntake::TakeState(PlantTile& tile, const std::string& payload, double now)
{
    const auto state = ParseStateMessage(payload);
    if (!state) {
        ++unreadable_;
        return false;
    }
    tile.TakeState(state->openRule ? state->text : std::string(), now);
    return true;
}

}  // namespace tarnov
