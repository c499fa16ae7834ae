// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "model/frame.h"
#include "model/sensor_type_table.h"

namespace tarnov {
namespace {

// Checks what a sensor's description leads to on screen and how that description is filled from a
// reply. Sensor builds a description, ProfileForSensor turns it into a profile, and the table of
// cases compares its text lines, pixel range and switch label. An optional left unset in the
// profile means that the sensor type does not set that item, so the tests keep unset apart from
// false or zero. The single tests after the table look at firmware limits and at fields the table
// does not carry. The last two go from a reply frame to the stored words and from pixel counts to
// spacings.
SensorDescription Sensor(std::uint16_t type, std::uint16_t resolution = 0, std::uint16_t hwtype = 0,
                         std::uint16_t softversion = 0)
{
    SensorDescription s;
    s.ccdtype = type;
    s.ccdresolution = resolution;
    s.hwtype = hwtype;
    s.softversion = softversion;
    // The type 1 rows expect a pixE of 2048 and the type 103 row one of 1180, the same numbers as
    // set here. Change them only together with the table.
    s.ccdvirtpixel = 2048;
    s.ccdpixE = 1180;
    return s;
}

std::string Line(const SensorTypeProfile& p, int i)
{
    return p.infoLines ? (*p.infoLines)[static_cast<std::size_t>(i)] : std::string("<none>");
}

struct TypeCase {
    const char* name;
    SensorDescription sensor;
    std::string line0;
    std::string line1;
    // std::nullopt expects the range to be left unset; it does not match any number, not even 0.
    std::optional<std::uint16_t> pixE;
    std::string onLabel;  // "" when the row sets no labels
};

// Holds no state of its own; it only lets the one test body below run once for each row of the
// table.
class TypeRow : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeRow, GivesTextLabelsAndPixelRange)
{
    const auto& c = GetParam();
    const SensorTypeProfile p = ProfileForSensor(c.sensor);
    EXPECT_EQ(Line(p, 0), c.line0);
    EXPECT_EQ(Line(p, 1), c.line1);
    EXPECT_EQ(p.pixE, c.pixE);
    // Only the on label is compared. A profile without labels reads as the empty string, which is
    // how the table writes that case.
    EXPECT_EQ(p.switchLabels ? p.switchLabels->on : std::string(), c.onLabel);
}

// Compared letter for letter, so it has to match the profile's text exactly as spelled here.
const std::string kNoInfo = "CCD-SENSOR: no information avialable!";

// The micro sign is the single byte B5 of Windows-1252, not UTF-8, and blanks count, as between
// "16.25mm," and "Resolution". Type 1 with resolution 30 appears twice to show that hwtype 80
// decides before the resolution does. The name of each case becomes part of its test's name, so it
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TypeRow,
    ::testing::Values(
        TypeCase{"type1_resolution30", Sensor(1, 30), "CCD-SENSOR:1024 pixel; 3.0\xB5m res.;",
                 "optical-lense, 3.0mm working range", 2048, "HI-GAIN"},
        TypeCase{"type1_hwtype80_wins_over_resolution30", Sensor(1, 30, 80),
                 "CCD-SENSOR:1024 pixel; 2048 subpixel", "8.0mm working range; 4\xB5m resolution", 2048,
                 "HI-GAIN"},
        TypeCase{"type1_resolution50_writes_no_line", Sensor(1, 50), "<none>", "<none>", 2048, "HI-GAIN"},
        TypeCase{"type2_750_keeps_pixel_range", Sensor(2, 750), "CCD-SENSOR:1024 pixel; 25\xB5m pixel-pitch;",
                 "opt.-lense, 75mm working range", std::nullopt, "HI-GAIN"},
        TypeCase{"type2_250_two_blanks", Sensor(2, 250), "CCD-SENSOR:1024 pixel; 25\xB5m pixel-pitch;",
                 "Working-Range: 25,6mm,  Resolution: 12.5\xB5m (subpixel x2)", 1024, "HI-GAIN"},
        TypeCase{"type2_500_changes_nothing", Sensor(2, 500), "<none>", "<none>", std::nullopt, ""},
        TypeCase{"type4_has_no_labels", Sensor(4), "CCD-SENSOR:512 pixel; 12,5\xB5m pixel-pitch;",
                 "6,4mm working range", 512, ""},
        TypeCase{"type101", Sensor(101), "CCD-SENSOR:256 pixel; 63.5\xB5m pixel-pitch;",
                 "Working-Range: 16.25mm, Resolution: 31.75\xB5m (subpixel x2)", 256, "ADC-CNV"},
        TypeCase{"type102_firmware230_keeps_labels", Sensor(102, 0, 0, 230),
                 "CCD-SENSOR:768 pixel; 63.5\xB5m pixel-pitch;",
                 "Working-Range: 48,8mm, Resolution: 31.75\xB5m (subpixel x2)", 768, ""},
        TypeCase{"type103_ends_at_last_pixel", Sensor(103), "CCD-SENSOR:1180 pixel; 63.5\xB5m pixel-pitch;",
                 "Working-Range: 74,9mm,   Resolution: 31.75\xB5m (subpixel x2)", 1180, "ADC-CNV"},
        TypeCase{"type104_three_blanks", Sensor(104), "CCD-SENSOR:1536 pixel; 63.5\xB5m pixel-pitch;",
                 "Working-Range: 97,5mm,   Resolution: 63.5\xB5m", 1536, "ADC-CNV"},
        TypeCase{"type0_unknown", Sensor(0), kNoInfo, std::string(37, ' '), 1024, "ADC-CNV"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypeRow, Type1ShowsTrigModeFromFirmware240AndDimsSerialMode)
{
    // 239 and 240 lie on either side of the limit. Below it the mode is set to false, which is not
    // the same as unset: with hwtype 0 and resolution 30 the profile says nothing about it, as the
    // last check shows.
    const auto before = ProfileForSensor(Sensor(1, 0, 80, 239));
    const auto from240 = ProfileForSensor(Sensor(1, 0, 80, 240));
    EXPECT_EQ(before.trigModeShown, false);
    EXPECT_EQ(from240.trigModeShown, true);
    EXPECT_TRUE(before.dimRs232Mode);
    EXPECT_TRUE(from240.dimRs232Mode);
    EXPECT_FALSE(ProfileForSensor(Sensor(1, 30)).trigModeShown.has_value());
}

TEST(TypeRow, Type102Firmware230DimsSwitchAndRelabelsDeltaTol)
{
    const auto p = ProfileForSensor(Sensor(102, 0, 0, 230));
    EXPECT_TRUE(p.dimOpMode);
    // An ASSERT, since the lines below reach into the optional and must not do so when it is
    // empty.
    ASSERT_TRUE(p.deltaTolRelabel);
    EXPECT_EQ(p.deltaTolRelabel->label, "OFFSET-VALUE");
    EXPECT_EQ(p.deltaTolRelabel->minimum, 950);
    EXPECT_EQ(p.deltaTolRelabel->maximum, 1000);
    // Firmware 220 still gets switch labels, whereas the table's row for 230 expects none.
    EXPECT_EQ(ProfileForSensor(Sensor(102, 0, 0, 220)).switchLabels->off, "DIG-CMP");
}

TEST(TypeRow, AdcRangeIsSetOnlyByType1AndUnknownTypes)
{
    // An adcmax of 256 is taken over for type 1, while a description that leaves it alone gives
    // 1024, as the unknown type 7 does. Type 3 leaves the range unset.
    SensorDescription adc256 = Sensor(1);
    adc256.adcmax = 256;
    EXPECT_EQ(ProfileForSensor(adc256).ymaxadc, 256);
    EXPECT_EQ(ProfileForSensor(Sensor(1)).ymaxadc, 1024);
    EXPECT_EQ(ProfileForSensor(Sensor(7)).ymaxadc, 1024);
    EXPECT_FALSE(ProfileForSensor(Sensor(3)).ymaxadc.has_value());
    EXPECT_TRUE(ProfileForSensor(Sensor(3)).stripAxisToMaxPixel);
}

TEST(HardwareWords, ElevenWordsAreStoredInReplyOrder)
{
    Packet words{};
    // Each word gets a value of its own, so two fields stored in swapped order would show.
    for (int i = 0; i < PNUM; ++i)
        words[i] = static_cast<std::uint16_t>(1000 + i);
    // The words go through the real frame encoder, so the byte order of writing and of reading is
    // checked together.
    const Frame reply = EncodeFrame(kReplySync, cmd::Hardware, words);
    SensorDescription s;
    StoreHardwareWords(reply, s);
    // Listed in reply order, from ccdtype as word 0 to adcmax as word 10, and not in the order of
    // the struct.
    const std::vector<std::uint16_t> got{s.ccdtype,     s.ccdmaxpixel, s.ccdresolution, s.pcbtype,
                                         s.ccdvirtpixel, s.ccdsubpixel, s.ccdpixB,       s.ccdpixE,
                                         s.softversion,  s.hwtype,      s.adcmax};
    EXPECT_EQ(got, (std::vector<std::uint16_t>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}));
}

TEST(HardwareWords, SampleSpacingByPixelCounts)
{
    struct Case {
        std::uint16_t count;
        int physical;
        std::uint16_t physicalAfter;
        int virtualSpacing;
    };
    // For the powers of two the virtual spacing is the count divided by 256, so 4096 gives 16;
    // 1180 gives 5 and 1000 gives 1. The physical spacing is 8 for all but 512 and 1024.
    for (const Case c : {Case{512, 2, 512, 2}, Case{1024, 4, 1024, 4}, Case{1180, 8, 1024, 5},
                         Case{2048, 8, 2048, 8}, Case{4096, 8, 1024, 16}, Case{1000, 8, 1024, 1},
                         Case{8192, 8, 1024, 32}}) {
        // A copy, because PhysicalPixelSpacing may change the count it is given: 1180, 4096, 1000
        // and 8192 all come back as 1024. The virtual spacing below must still see the original
        // count.
        std::uint16_t maxpixel = c.count;
        EXPECT_EQ(PhysicalPixelSpacing(maxpixel), c.physical) << c.count;
        EXPECT_EQ(maxpixel, c.physicalAfter) << c.count;
        EXPECT_EQ(VirtualPixelSpacing(c.count), c.virtualSpacing) << c.count;
    }
    // Entry 255 lies at 16 * 255 = 4080, one spacing short of 4096.
    EXPECT_EQ(SensorDescription::EvenlySpaced(16)[255], 16.0 * 255);
}

}  // namespace
}  // namespace tarnov
