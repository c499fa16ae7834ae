// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware text as the sensor sends it: 72 bytes, no frame. Pure.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarnov {

// Board type 0 sends 36 big-endian words, each holding one character code
// in its low byte; every other board sends the 72 characters themselves. The
// text ends at the first zero character or after all 72 bytes, and keeps
// all 72 characters when there is no zero. Windows-1252.
std::string DecodeFirmwareText(std::span<const std::uint8_t, 72> answer, std::uint16_t pcbtype);

}  // namespace tarnov
