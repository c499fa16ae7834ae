// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "link/firmware_text.h"
#include "model/sensor_text.h"

namespace tarnov {
namespace {

// Checks how raw bytes become text fit to show: Windows-1252 turned into UTF-8, control characters
// replaced, and a 72-byte firmware answer decoded in the way its board number calls for.
TEST(SensorText, Windows1252BecomesUtf8)
{
    EXPECT_EQ(Cp1252ToUtf8("4\xB5m"), "4\u00B5m");
    EXPECT_EQ(Cp1252ToUtf8("\x80 \x99 \xFF"), "\u20AC \u2122 \u00FF");
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\uFFFD");
}

TEST(SensorText, ControlCharactersAreShownNotObeyed)
{
    EXPECT_EQ(DisplayableText("a\tb\r\nc"), "a b  c");
    EXPECT_EQ(DisplayableText(std::string("x\x1B[2Jy\x7F\x01", 8)), "x\u241B[2Jy\u2421\u2401");
    // The length is passed because a string made from the bare literal would end at the zero byte.
    EXPECT_EQ(DisplayableText(std::string("a\0b", 3)), "a\u2400b");
}

// Unused places stay zero, which ends a short text; bytes beyond 72 are dropped.
std::array<std::uint8_t, 72> Answer(const std::string& bytes)
{
    std::array<std::uint8_t, 72> a{};
    for (std::size_t i = 0; i < bytes.size() && i < a.size(); ++i)
        a[i] = static_cast<std::uint8_t>(bytes[i]);
    return a;
}

TEST(FirmwareText, BoardTextEndsAtFirstZeroOrKeepsAll72)
{
    EXPECT_EQ(DecodeFirmwareText(Answer("FW 2.40"), 100), "FW 2.40");
    const std::string full(72, 'Q');
    EXPECT_EQ(DecodeFirmwareText(Answer(full), 100), full);
}

TEST(FirmwareText, Board0SendsOneCharacterPerBigEndianWord)
{
    // The literal is split because a hex escape takes in every hex digit after it: "\x002" would
    // be one character.
    const auto answer = Answer(std::string("\x00V\x00" "2\x01" "A\x00\x00", 8));
    EXPECT_EQ(DecodeFirmwareText(answer, 0), "V2A");  // 0x0141 keeps its low byte
    const auto zeroLowByte = Answer(std::string("\x00V\x01\x00\x00W", 6));
    EXPECT_EQ(DecodeFirmwareText(zeroLowByte, 0), "V") << "0x0100 is the character zero: the text ends";
}

}  // namespace
}  // namespace tarnov
