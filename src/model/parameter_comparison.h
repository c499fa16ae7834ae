// SPDX-License-Identifier: GPL-3.0-or-later
// Two parameter packets side by side, word by word: which parameter each
// word carries, and which words differ. Pure: no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/parameter_set.h"

namespace tarnov {

// The parameters a packet carries, by the panels' controls.
enum class PacketParameter {
    Power,
    Rs232Mode,
    VideoThreshold,
    AnalogMode,
    Polarity,
    EvalMode,
    EdgeLeft,
    EdgeRight,
    TargetValue,
    Tolerance,
    OpMode,
    HardwareMode,
    Slope,
    Offset,
    Average,
    DeltaTol,
    TrigMode,
};

// The parameter of packet word `word` (0 to PNUM - 1): word 15 is deltaTol
// below firmware 240 and trigMode from 240 on.
PacketParameter ParameterOfWord(int word, std::uint16_t softversion);

struct ComparedWord {
    int word = 0;  // its place in the packet
    PacketParameter parameter = PacketParameter::Power;
    std::optional<std::uint16_t> a;  // empty while set A has no values
    std::optional<std::uint16_t> b;
    bool differs = false;  // both sets have the word, and not the same
};

struct ParameterComparison {
    std::vector<ComparedWord> rows;  // one a word, in packet order
    bool hasA = false;               // set A has values
    bool hasB = false;
    int differing = 0;  // rows that differ
};

ParameterComparison CompareParameterSets(const std::optional<Packet>& a, const std::optional<Packet>& b,
                                         std::uint16_t softversion);

// "3 of 16 parameters differ", "The two sets are equal", or what is missing.
std::string ComparisonSummary(const ParameterComparison& comparison);

}  // namespace tarnov
