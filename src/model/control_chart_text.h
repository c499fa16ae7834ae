// SPDX-License-Identifier: GPL-3.0-or-later
// The control chart as text: its limits, how far its baseline has come, how
// often each rule broke, and one line per violation for the status line,
// View > Messages and `tarnovctl measure --rules`. UTF-8, '.' as the decimal
// point whatever the locale. Pure.
#pragma once

#include <optional>
#include <string>

#include "model/control_chart.h"

namespace tarnov {

// "10:42:17.123": the local time of day, as the counts and the status line show it.
std::string TimeOfDay(const WallTime& t);

// "centre 500.000, UCL 520.100, LCL 479.900, MR̄ 7.556, MR UCL 24.685"; "—" for none.
std::string LimitsText(const std::optional<ControlLimits>& limits);

// "Baseline: 12 of 25 values", "Limits from the first 25 values", "Limits fixed".
std::string BaselineText(const ControlChart& chart);

// "Rule 2: 3 times, last 10:42:17.123", "Rule 2: 1 time, last …", "Rule 2: none".
std::string RuleCountText(RunRule rule, const ControlChart::RuleCount& count);

enum class TimeShown { TimeOfDay, Iso8601 };

// "Rule 5 (6 in a row rising or falling) at seq 123, 10:42:17.123: Mvalue 512;
// centre 500.000, UCL 520.100, LCL 479.900, MR̄ 7.556, MR UCL 24.685".
std::string ViolationText(const Violation& v, TimeShown time);

}  // namespace tarnov
