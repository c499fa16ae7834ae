// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameter_comparison.h"

#include <array>

namespace tarnov {
namespace {

// Packet order, as CopyVarsToPP lays the words out; the last is word 15.
constexpr std::array<PacketParameter, PNUM> kWordParameters{
    PacketParameter::Power,       PacketParameter::Rs232Mode,  PacketParameter::VideoThreshold,
    PacketParameter::AnalogMode,  PacketParameter::Polarity,   PacketParameter::EvalMode,
    PacketParameter::EdgeLeft,    PacketParameter::EdgeRight,  PacketParameter::TargetValue,
    PacketParameter::Tolerance,   PacketParameter::OpMode,     PacketParameter::HardwareMode,
    PacketParameter::Slope,       PacketParameter::Offset,     PacketParameter::Average,
    PacketParameter::DeltaTol,
};

// Carries the absence of a whole set over to each of its words, so a row can still show one side
// while the other stays empty.
std::optional<std::uint16_t> WordOf(const std::optional<Packet>& packet, int word)
{
    if (!packet)
        return std::nullopt;
    return (*packet)[static_cast<std::size_t>(word)];
}

}  // namespace

PacketParameter ParameterOfWord(int word, std::uint16_t softversion)
{
    // The last word alone depends on the firmware: with softversion 239 word 15 is DeltaTol from
    // the table, with 240 it is TrigMode.
    if (word == PNUM - 1 && softversion >= kTrigModeFirmware)
        return PacketParameter::TrigMode;
    // No range check here: word must lie in 0 to PNUM - 1, as it does in the loop of
    // CompareParameterSets.
    return kWordParameters[static_cast<std::size_t>(word)];
}

ParameterComparison CompareParameterSets(const std::optional<Packet>& a, const std::optional<Packet>& b,
                                         std::uint16_t softversion)
{
    ParameterComparison comparison;
    comparison.hasA = a.has_value();
    comparison.hasB = b.has_value();
    for (int word = 0; word < PNUM; ++word) {
        ComparedWord row{word, ParameterOfWord(word, softversion), WordOf(a, word), WordOf(b, word), false};
        // Both optionals are tested before either is read. Comparing the optionals themselves
        // would mark every row as different when one set is absent.
        row.differs = row.a && row.b && *row.a != *row.b;
        comparison.differing += row.differs ? 1 : 0;
        comparison.rows.push_back(row);
    }
    return comparison;
}

std::string ComparisonSummary(const ParameterComparison& c)
{
    // The missing sets are handled first, because differing is 0 for them too and would read as
    // equality.
    if (!c.hasA && !c.hasB)
        return "Nothing to compare: neither set has values";
    // If A is present, B must be the missing one, hence the letters.
    if (!c.hasA || !c.hasB)
        return std::string("Nothing to compare: set ") + (c.hasA ? "B" : "A") + " has no values";
    if (c.differing == 0)
        return "The two sets are equal";
    // The verb follows the count: "1 of 16 parameters differs", but "3 of 16 parameters differ".
    return std::to_string(c.differing) + " of " + std::to_string(c.rows.size()) + " parameters " +
           (c.differing == 1 ? "differs" : "differ");
}

}  // namespace tarnov
