// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/parameter_set.h"

namespace tarnov {
namespace {

// Checks how a ParameterSet maps to the 16-word packet and back. The set built here gives every
// field it fills its own number, counting up from 100 in packet order, so a swapped pair of words
// is seen at once. Word 15 is shared by deltaTol and trigMode: the firmware picks one when
// packing, while unpacking fills both.
ParameterSet Distinct()
{
    ParameterSet v;
    v.power = 100;
    v.rs232Mode = 101;
    v.vThd = 102;
    v.anaMode = 103;
    v.polarity = 104;
    v.eMode = 105;
    v.eBeg = 106;
    v.eEnd = 107;
    v.tVal = 108;
    v.tTol = 109;
    v.opMode = 110;
    v.eHardware[0] = 111;
    v.slope = 112;
    v.intersect = 113;
    v.average = 114;
    v.deltaTol = 115;
    v.trigMode = 116;
    return v;
}

TEST(ParameterPacket, WordsFollowTheFixedOrder)
{
    const Packet pp = CopyVarsToPP(Distinct(), 0);
    // Stops before word 15, whose content depends on the firmware.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(pp[k], 100 + k) << "word " << k;
}

TEST(ParameterPacket, Word15CarriesDeltaTolOrTrigModeByFirmware)
{
    struct Case {
        std::uint16_t softversion;
        std::uint16_t word15;
    };
    for (const Case c : {Case{0, 115}, Case{239, 115}, Case{240, 116}, Case{65535, 116}})
        EXPECT_EQ(CopyVarsToPP(Distinct(), c.softversion)[15], c.word15) << "firmware " << c.softversion;
}

TEST(ParameterPacket, CopyBackFillsBothDeltaTolAndTrigModeFromWord15)
{
    Packet pp = CopyVarsToPP(Distinct(), 0);
    // 7 is a value neither field had, so finding it in both shows that they were read from this
    // word.
    pp[15] = 7;
    ParameterSet v;
    CopyPPtoVars(pp, v);
    EXPECT_EQ(v.deltaTol, 7);
    EXPECT_EQ(v.trigMode, 7);
    EXPECT_EQ(v.average, 114);
}

TEST(ParameterPacket, AllSixteenBitsSurviveBothCopies)
{
    Packet pp{};
    pp.fill(65535);
    ParameterSet v;
    CopyPPtoVars(pp, v);
    // Unpacking put word 15 into both fields, so packing gives the same packet back for either
    // firmware. A field narrower than 16 bits would lose ones here.
    EXPECT_EQ(CopyVarsToPP(v, 240), pp);
    EXPECT_EQ(CopyVarsToPP(v, 0), pp);
}

TEST(ParameterPacket, StartValuesAreTheNeutralCalibration)
{
    const Packet pp = CopyVarsToPP(ParameterSet{}, 0);
    // Words 12 and 13, 1024 and 30000, are slope 1.0 at multiplier 1024 and offset 0. The
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(pp, (Packet{500, 0, 512, 0, 1, 1, 1, 1024, 512, 100, 0, 1, 1024, 30000, 0, 0}));
}

}  // namespace
}  // namespace tarnov
