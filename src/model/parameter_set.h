// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor's parameter set, its 16-word on-wire image (the parameter
// packet) and the two copies between them. Pure: no Qt, no I/O.
#pragma once

#include <array>
#include <cstdint>

namespace tarnov {

inline constexpr int PNUM = 16;  // words per packet and per frame

using Packet = std::array<std::uint16_t, PNUM>;

// Storage targets of GET and SEND.
inline constexpr int RAM = 1;
inline constexpr int EEPROM = 2;
inline constexpr int DATFILE = 3;

inline constexpr int SLOPEMULTI = 1024;
inline constexpr int SLOPEMULTI_512 = 512;
inline constexpr int YOFFSET = 30000;

// From this firmware number on, packet word 15 carries trigMode instead of deltaTol.
inline constexpr std::uint16_t kTrigModeFirmware = 240;

struct ParameterSet {
    std::uint16_t power = 500;
    std::uint16_t rs232Mode = 0;
    std::uint16_t vThd = 512;
    std::uint16_t anaMode = 0;
    std::uint16_t polarity = 1;
    std::uint16_t eMode = 1;
    std::uint16_t eBeg = 1;
    std::uint16_t eEnd = 1024;
    std::uint16_t tVal = 512;
    std::uint16_t tTol = 100;
    std::uint16_t opMode = 0;
    std::array<std::uint16_t, 1> eHardware{1};  // only the first word is used
    std::uint16_t slope = SLOPEMULTI;
    std::uint16_t intersect = YOFFSET;
    std::uint16_t average = 0;
    std::uint16_t deltaTol = 0;
    std::uint16_t trigMode = 0;

    friend bool operator==(const ParameterSet&, const ParameterSet&) = default;
};

// Word 15 carries deltaTol below firmware 240, trigMode from 240 on.
Packet CopyVarsToPP(const ParameterSet& vars, std::uint16_t softversion);

// Word 15 goes into both deltaTol and trigMode.
void CopyPPtoVars(const Packet& pp, ParameterSet& vars);

}  // namespace tarnov
