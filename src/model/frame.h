// SPDX-License-Identifier: GPL-3.0-or-later
// The 36-byte frame of the serial line: sync word, command code and sixteen
// words, all big-endian. Pure: no Qt, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/parameter_set.h"

namespace tarnov {

inline constexpr int kFrameSize = 2 * PNUM + 4;
using Frame = std::array<std::uint8_t, kFrameSize>;

inline constexpr std::uint16_t kRequestSync = 0x0055;
inline constexpr std::uint16_t kReplySync = 0x00AA;

// Command codes (bytes 2-3 of a request).
namespace cmd {
inline constexpr std::uint16_t SendRam = 1;
inline constexpr std::uint16_t GetRam = 2;
inline constexpr std::uint16_t SendEeprom = 3;
inline constexpr std::uint16_t GetEeprom = 4;
inline constexpr std::uint16_t LineCheck = 5;
inline constexpr std::uint16_t Teach = 6;
inline constexpr std::uint16_t FirmwareText = 7;
inline constexpr std::uint16_t Measurement = 8;
inline constexpr std::uint16_t Data64 = 9;
inline constexpr std::uint16_t Hardware = 10;
inline constexpr std::uint16_t Data256OrReset = 11;  // block read, or analog max/min reset
inline constexpr std::uint16_t Calibration = 12;
}  // namespace cmd

// Sizes of the answers that are not frames.
inline constexpr int kFirmwareTextSize = 72;
inline constexpr int kData64Bytes = 128;
inline constexpr int kData256Bytes = 512;

// Big-endian 16-bit word at bytes[offset], bytes[offset + 1].
constexpr std::uint16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

constexpr void WriteWord(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t word)
{
    bytes[offset] = static_cast<std::uint8_t>(word >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

Frame EncodeFrame(std::uint16_t sync, std::uint16_t command, const Packet& words);

// pp[i] = word i of the frame for i < count; the other words of pp stay.
// Bytes 0-3 (sync and command) are not stored. Needs 4 + 2 * count bytes.
void DecodeWords(std::span<const std::uint8_t> frame, int count, Packet& pp);

inline std::uint16_t FrameSync(std::span<const std::uint8_t> frame) { return ReadWord(frame, 0); }
inline std::uint16_t FrameCommand(std::span<const std::uint8_t> frame) { return ReadWord(frame, 2); }

// Whether a reply frame is the answer to a request for command: the reply's
// sync word, and the command as its echo. A frame that is not (noise on the
// line, a reply to something else) is garbled.
bool AnswersRequest(std::span<const std::uint8_t> reply, std::uint16_t command);

// Data block request: word 0 = first sample, word 1 = last-quarter flag, the rest 0.
Frame EncodeBlockRequest(std::uint16_t command, std::uint16_t start, std::uint16_t flag);

}  // namespace tarnov
