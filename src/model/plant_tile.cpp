// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plant_tile.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace tarnov {

// Keeps the latest news of one sensor and derives its look and its place among the tiles. Each
// Take method first stamps the time through Heard, so even a repeated alarm ends staleness, and
// then changes what its kind of message tells. look weighs the online flag and that time before
// the open rule, and TileOrder sorts by look and id.
void PlantTile::TakeMeasurement(std::uint64_t seq, const std::string& time, const MeasurementValues& m, double now)
{
    Heard(now);
    ++count_;
    lastSeq_ = seq;
    lastTime_ = time;
    last_ = m;
    window_.Add(m);
}

void PlantTile::TakeStatus(const std::string& payload, double now)
{
    Heard(now);
    online_ = payload != "offline";
}

void PlantTile::TakeAlarm(PlantAlarm alarm, double now)
{
    Heard(now);
    // QoS 1 brings an alarm again when its publisher sends it anew after a
    // lost connection; a rule is broken by one measurement once.
    const auto same = [&alarm](const PlantAlarm& kept) { return kept.seq == alarm.seq && kept.rule == alarm.rule; };
    // Leaving here also keeps openRule_ as it is, so a late repeat does not reopen a rule that
    // TakeState has cleared.
    if (std::any_of(alarms_.begin(), alarms_.end(), same))
        return;
    ++alarmCount_;
    openRule_ = alarm.rule;
    alarms_.push_back(std::move(alarm));
    if (alarms_.size() > kAlarmsKept)
        alarms_.pop_front();
}

void PlantTile::TakeState(const std::string& openRule, double now)
{
    Heard(now);
    openRule_ = openRule;
}

void PlantTile::TakeOther(double now)
{
    Heard(now);
}

TileLook PlantTile::look(double now) const
{
    // Before a status message online_ is empty and not equal to false, so then just staleness
    // makes the tile silent.
    if (online_ == false || stale(now))
        return TileLook::Silent;
    return inControl() ? TileLook::InControl : TileLook::Alarm;
}

std::vector<std::size_t> TileOrder(const std::vector<const PlantTile*>& tiles, TileSort sort, double now)
{
    // The rank is the declaration order of TileLook, so reordering that enum reorders the view.
    const auto rank = [&](std::size_t i) { return sort == TileSort::ByState ? static_cast<int>(tiles[i]->look(now)) : 0; };
    std::vector<std::size_t> order(tiles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // std::tie binds references, so the ranks need named variables.
        const int rankA = rank(a);
        const int rankB = rank(b);
        return std::tie(rankA, tiles[a]->sensorId()) < std::tie(rankB, tiles[b]->sensorId());
    });
    return order;
}

}  // namespace tarnov
