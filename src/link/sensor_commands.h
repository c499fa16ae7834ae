// SPDX-License-Identifier: GPL-3.0-or-later
// The one-shot sensor commands of calibration and teach: calibration (12)
// with its three sub-functions, teach (6) and the reset of the analog
// output's maximum and minimum (11). Each sends pp as it stands (the
// calibration sets words 0 to 2 first), waits for the reply frame and says
// whether it came; the reply's words are then in pp.
#pragma once

#include <cstdint>

#include "link/link_state.h"

namespace tarnov {

// Word 0 of a calibration request.
namespace calibration {
inline constexpr std::uint16_t End = 0;
inline constexpr std::uint16_t Start = 1;
inline constexpr std::uint16_t Store = 2;
}  // namespace calibration

// The teach waits by a limit of its own, as long as TIMEOUT.
inline constexpr double kTeachTimeout = 1.5;

// Calibration start or end. The reply carries the sensor's slope word in
// pp[0] and its intersect word in pp[1]. Shows "Reset Max/Min values..."
// while it waits, and "Timeout-RS-232..." when no reply comes.
bool RequestCalibration(LinkState& link, std::uint16_t subFunction);

// Calibration store: slope and intersect go into the sensor's RAM (words 1
// and 2); otherwise as RequestCalibration.
bool StoreCalibration(LinkState& link, std::uint16_t slope, std::uint16_t intersect);

// Teach: the sensor takes a new setpoint value. Shows "New setpoint value
// teached!" at once, and "Timeout-RS-232..." when no reply comes.
bool RequestTeach(LinkState& link);

// Reset of the analog output's maximum and minimum. Shows "Reset Max/Min
// values..." while it waits, then "Reset of analog-output Max/Min OK!" or
// "Timeout-RS-232...".
bool RequestAnalogReset(LinkState& link);

}  // namespace tarnov
