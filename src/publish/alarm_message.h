// SPDX-License-Identifier: GPL-3.0-or-later
// The control chart's messages to the plant: an alarm for each run rule
// broken (PREFIX/ID/alarm, JSON, QoS 1, not retained) and the process's
// state (PREFIX/ID/state, retained, plain text as the status topic is), and
// what a subscriber reads back from them. Qt Core's JSON; no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/run_rules.h"

namespace tarnov {

// {"rule":5,"name":"6 in a row rising or falling","seq":123,
// "time":"2027-01-03T08:15:42.123+00:00","value":512,
// "limits":{"centre":500,"ucl":520.1,"lcl":479.9,"sigma":6.698},
// "points":[118,119,120,121,122,123]}, compact, in that order. seq and
// points number the measurements as the data messages do; time is written
// as theirs is.
std::string AlarmMessage(const Violation& v);

// v as the measurement messages tell the measurements, where another count
// and clock judged them (the GUI's chart counts from its window's start):
// completedSeq and completedAt are the message's of the one that completed
// v, every point moves by as much, and a point from before the publisher's
// seq 1 is left out.
Violation RenumberedViolation(Violation v, std::uint64_t completedSeq, const WallTime& completedAt);

// An alarm as a subscriber reads it.
struct PublishedAlarm {
    int rule = 0;  // 1 to 6
    std::string name;
    std::uint64_t seq = 0;
    std::string time;  // ISO 8601
    double value = 0.0;
    double centre = 0.0;
    double ucl = 0.0;
    double lcl = 0.0;
    double sigma = 0.0;
    std::vector<std::uint64_t> points;
};

// nullopt when payload is no such message (no JSON object, a field missing
// or of another kind, a rule outside 1 to 6, a seq that is not a whole
// number from 1, a time that is not ISO 8601).
std::optional<PublishedAlarm> ParseAlarmMessage(const std::string& payload);

// "Rule 5 (6 in a row rising or falling) at seq 123, 2027-01-03T08:15:42.123+00:00:
// Mvalue 512; centre 500.000, UCL 519.950, LCL 480.050, sigma 6.649; points 118 119 …",
// as `tarnovctl watch` prints it. The name is the message's own: outside text.
std::string AlarmText(const PublishedAlarm& alarm);

// The state's payload: "in control", or the rule open as "Rule 5: 6 in a row
// rising or falling".
inline constexpr const char* kInControl = "in control";
std::string StateMessage(const std::optional<RunRule>& open);

// The state as a subscriber reads it: the rule open, none when in control.
struct PublishedState {
    std::optional<int> openRule;
    std::string text;  // the payload as it came
};

// nullopt when payload is neither "in control" nor "Rule N: …" with N from 1 to 6.
std::optional<PublishedState> ParseStateMessage(const std::string& payload);

}  // namespace tarnov
