// SPDX-License-Identifier: GPL-3.0-or-later
// One sensor as the plant view shows it, from what its publisher sends to
// the broker: online or not, the last value and its time, the band, the
// share out of band and Cpk over the last values, and whether the process
// is in control with the last alarms. Time is a steady clock in seconds that
// the caller passes in, so staleness is tested without waiting. Pure.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/measurement_values.h"
#include "model/rolling_quality.h"

namespace tarnov {

// A run rule's violation as an alarm message carries it.
struct PlantAlarm {
    std::string rule;  // "Rule 6: 6 in a row rising or falling"
    std::uint64_t seq = 0;
    std::string time;  // ISO 8601, as published
    double value = 0.0;
};

// How a tile looks: trouble is amber, no news grey.
enum class TileLook { Alarm, Silent, InControl };

class PlantTile {
public:
    static constexpr double kStaleSeconds = 5.0;  // no message for this long: the publisher is silent
    static constexpr std::size_t kAlarmsKept = 10;

    explicit PlantTile(std::string sensorId) : sensorId_(std::move(sensorId)) {}

    void TakeMeasurement(std::uint64_t seq, const std::string& time, const MeasurementValues& m, double now);
    void TakeStatus(const std::string& payload, double now);  // "online" or "offline"
    void TakeAlarm(PlantAlarm alarm, double now);  // one of the alarms kept again (same rule and seq) counts once
    // The retained state: "in control" (openRule empty) or the rule still open.
    void TakeState(const std::string& openRule, double now);
    void TakeOther(double now);  // any other message (the info): the publisher is alive

    const std::string& sensorId() const { return sensorId_; }
    std::optional<bool> online() const { return online_; }  // none before a status message
    double lastHeard() const { return lastHeard_; }
    bool stale(double now) const { return now - lastHeard_ >= kStaleSeconds; }
    TileLook look(double now) const;

    std::int64_t count() const { return count_; }  // measurements taken
    std::uint64_t lastSeq() const { return lastSeq_; }
    const std::string& lastTime() const { return lastTime_; }
    std::optional<MeasurementValues> last() const { return last_; }
    const QualityStatistics& window() const { return window_.statistics(); }

    bool inControl() const { return openRule_.empty(); }
    const std::string& openRule() const { return openRule_; }
    std::int64_t alarmCount() const { return alarmCount_; }
    const std::deque<PlantAlarm>& alarms() const { return alarms_; }  // the latest last

private:
    void Heard(double now) { lastHeard_ = now; }

    std::string sensorId_;
    std::optional<bool> online_;
    double lastHeard_ = 0.0;
    std::int64_t count_ = 0;
    std::uint64_t lastSeq_ = 0;
    std::string lastTime_;
    std::optional<MeasurementValues> last_;
    RollingQuality window_;
    std::string openRule_;
    std::int64_t alarmCount_ = 0;
    std::deque<PlantAlarm> alarms_;
};

enum class TileSort { ByState, ById };

// The tiles' order: by state (alarm, then silent, then in control, each by
// id) or by id alone. Indexes into tiles.
std::vector<std::size_t> TileOrder(const std::vector<const PlantTile*>& tiles, TileSort sort, double now);

}  // namespace tarnov
