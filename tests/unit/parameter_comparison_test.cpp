// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "model/parameter_comparison.h"

namespace tarnov {
namespace {

// Each parameter's field of the set, and the firmware whose packet carries it.
struct FieldCase {
    // A case's parameter is the one row expected to differ once its change has been applied.
    PacketParameter parameter;
    // Takes a set at its start values and alters a single field of it.
    std::function<void(ParameterSet&)> change;
    // Decides what word 15 holds. The default suits every case but DeltaTol: from
    // kTrigModeFirmware on, word 15 carries trigMode, so a changed deltaTol would never reach the
    // packet.
    std::uint16_t softversion = kTrigModeFirmware;
};

// Pairs each parameter with a change to its own field. Incrementing makes the field differ from
// its start value by one without the table having to know that value.
std::vector<FieldCase> FieldCases()
{
    return {
        {PacketParameter::Power, [](ParameterSet& v) { ++v.power; }},
        {PacketParameter::Rs232Mode, [](ParameterSet& v) { ++v.rs232Mode; }},
        {PacketParameter::VideoThreshold, [](ParameterSet& v) { ++v.vThd; }},
        {PacketParameter::AnalogMode, [](ParameterSet& v) { ++v.anaMode; }},
        {PacketParameter::Polarity, [](ParameterSet& v) { ++v.polarity; }},
        {PacketParameter::EvalMode, [](ParameterSet& v) { ++v.eMode; }},
        {PacketParameter::EdgeLeft, [](ParameterSet& v) { ++v.eBeg; }},
        {PacketParameter::EdgeRight, [](ParameterSet& v) { ++v.eEnd; }},
        {PacketParameter::TargetValue, [](ParameterSet& v) { ++v.tVal; }},
        {PacketParameter::Tolerance, [](ParameterSet& v) { ++v.tTol; }},
        {PacketParameter::OpMode, [](ParameterSet& v) { ++v.opMode; }},
        {PacketParameter::HardwareMode, [](ParameterSet& v) { ++v.eHardware[0]; }},
        {PacketParameter::Slope, [](ParameterSet& v) { ++v.slope; }},
        {PacketParameter::Offset, [](ParameterSet& v) { ++v.intersect; }},
        {PacketParameter::Average, [](ParameterSet& v) { ++v.average; }},
        {PacketParameter::DeltaTol, [](ParameterSet& v) { ++v.deltaTol; }, kTrigModeFirmware - 1},
        {PacketParameter::TrigMode, [](ParameterSet& v) { ++v.trigMode; }, kTrigModeFirmware},
    };
}

// The rows that differ, by parameter.
std::vector<PacketParameter> Differing(const ParameterComparison& c)
{
    // Keeps the order of the rows, so an expected list of several parameters would have to follow
    // that order too.
    std::vector<PacketParameter> found;
    for (const ComparedWord& row : c.rows)
        if (row.differs)
            found.push_back(row.parameter);
    return found;
}

TEST(ParameterComparison, ChangingOneFieldMakesExactlyItsRowDiffer)
{
    // Runs through the packet builder as well as the comparison: a field copied into the wrong
    // word shows up here as the wrong parameter differing.
    for (const FieldCase& c : FieldCases()) {
        ParameterSet changed;
        c.change(changed);
        // Both packets are built for the same firmware. With two different ones, word 15 could
        // hold deltaTol on one side and trigMode on the other, and would differ for a reason the
        // case did not set.
        const Packet before = CopyVarsToPP(ParameterSet{}, c.softversion);
        const Packet after = CopyVarsToPP(changed, c.softversion);

        const ParameterComparison comparison = CompareParameterSets(before, after, c.softversion);
        // A row is expected for every word, equal ones included, not just for those that differ.
        ASSERT_EQ(comparison.rows.size(), static_cast<std::size_t>(PNUM));
        // Comparing whole lists catches both faults at once: the expected row missing, and a
        // second row differing as well.
        EXPECT_EQ(Differing(comparison), std::vector<PacketParameter>{c.parameter})
            << "parameter " << static_cast<int>(c.parameter);
        EXPECT_EQ(comparison.differing, 1);
        // The row's word is its index into the packet, so this ties the shown values to their
        // source and shows that a comes from the first argument and b from the second.
        for (const ComparedWord& row : comparison.rows) {
            EXPECT_EQ(row.a, before[static_cast<std::size_t>(row.word)]);
            EXPECT_EQ(row.b, after[static_cast<std::size_t>(row.word)]);
        }
    }
}

TEST(ParameterComparison, Word15IsNamedByFirmware)
{
    // 239 and 240 are the two sides of the switch; 0 and 0xFFFF are the ends of the 16-bit range.
    // The pairs hold plain ints, hence the cast below.
    for (const auto& [softversion, parameter] :
         {std::pair{0, PacketParameter::DeltaTol}, std::pair{239, PacketParameter::DeltaTol},
          std::pair{240, PacketParameter::TrigMode}, std::pair{0xFFFF, PacketParameter::TrigMode}}) {
        const auto firmware = static_cast<std::uint16_t>(softversion);
        EXPECT_EQ(ParameterOfWord(PNUM - 1, firmware), parameter) << "firmware " << softversion;
        // Two equal packets still yield rows, and the last of them must take its name from the
        // firmware just as the direct lookup does.
        EXPECT_EQ(CompareParameterSets(Packet{}, Packet{}, firmware).rows.back().parameter, parameter);
        // The word before it must keep its name whatever the firmware.
        EXPECT_EQ(ParameterOfWord(PNUM - 2, firmware), PacketParameter::Average);
    }
}

TEST(ParameterComparison, SummarySaysHowManyDifferOrWhichSetIsMissing)
{
    // The braces zero the words, so these packets differ from Packet{} exactly in the words set
    // here: one in a single word, three in the first, the last and one between.
    Packet one{};
    one[3] = 1;
    Packet three{};
    three[0] = three[12] = three[15] = 7;
    struct Case {
        std::optional<Packet> a;
        std::optional<Packet> b;
        int differing;
        std::string summary;
    };
    // Packet{0xFFFF} sets word 0 and leaves the rest zero, so against Packet{0xFFFE} one word
    // differs, by its lowest bit. The counts 0, 1 and 3 cover the three wordings, with "differs"
    // for one and "differ" for several.
    const std::vector<Case> cases{
        {Packet{}, Packet{}, 0, "The two sets are equal"},
        {Packet{}, one, 1, "1 of 16 parameters differs"},
        {three, Packet{}, 3, "3 of 16 parameters differ"},
        {Packet{0xFFFF}, Packet{0xFFFE}, 1, "1 of 16 parameters differs"},
        {std::nullopt, one, 0, "Nothing to compare: set A has no values"},
        {one, std::nullopt, 0, "Nothing to compare: set B has no values"},
        {std::nullopt, std::nullopt, 0, "Nothing to compare: neither set has values"},
    };
    for (const Case& c : cases) {
        const ParameterComparison comparison = CompareParameterSets(c.a, c.b, 240);
        // With a set missing the count must be 0: a value facing no value is not a difference.
        EXPECT_EQ(comparison.differing, c.differing) << c.summary;
        EXPECT_EQ(ComparisonSummary(comparison), c.summary);
        EXPECT_EQ(comparison.hasA, c.a.has_value());
        EXPECT_EQ(comparison.hasB, c.b.has_value());
        // A missing set must leave its side of the rows without values. Zeros there would look
        // like a packet that really held zeros.
        for (const ComparedWord& row : comparison.rows) {
            EXPECT_EQ(row.a.has_value(), c.a.has_value());
            EXPECT_EQ(row.b.has_value(), c.b.has_value());
        }
    }
}

}  // namespace
}  // namespace tarnov
