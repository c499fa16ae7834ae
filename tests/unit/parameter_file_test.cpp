// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/parameter_file.h"

namespace tarnov {
namespace {

// The start values of the parameter set, as the original program writes them.
const Packet kStartValues{500, 0, 512, 0, 1, 1, 1, 1024, 512, 100, 0, 1, 1024, 30000, 0, 0};
// Holds the same sixteen values as kStartValues, in the same order, so the two must change
// together. Each entry is a right-aligned field of five characters plus CR LF, 7 in all, which
// makes 16 * 7 = 112 characters.
const std::string kStartValuesFile =
    "  500\r\n"
    "    0\r\n"
    "  512\r\n"
    "    0\r\n"
    "    1\r\n"
    "    1\r\n"
    "    1\r\n"
    " 1024\r\n"
    "  512\r\n"
    "  100\r\n"
    "    0\r\n"
    "    1\r\n"
    " 1024\r\n"
    "30000\r\n"
    "    0\r\n"
    "    0\r\n";

// Word i is 1001 * i: 0, 1001, 2002 and so on up to 15015 for word 15. No two words are equal, so
// a swapped or shifted word shows in the round trip.
Packet Ascending()
{
    Packet pp{};
    for (int i = 0; i < PNUM; ++i)
        pp[i] = static_cast<std::uint16_t>(1000 * i + i);
    return pp;
}

// Sixteen lines of the given words, in any layout the test needs.
std::string Lines(const std::vector<std::string>& words, const std::string& lineEnd = "\n")
{
    std::string text;
    for (const std::string& word : words)
        text += word + lineEnd;
    return text;
}

// Gives "0" up to count - 1. Numbers(16) spells the words of Counting(), and Numbers(15) stops one
// short so that a test can supply the last word itself.
std::vector<std::string> Numbers(int count)
{
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i)
        words.push_back(std::to_string(i));
    return words;
}

// The packet expected from Numbers(16): word i holds i, so each number must land at its own index.
Packet Counting()
{
    Packet pp{};
    for (int i = 0; i < PNUM; ++i)
        pp[i] = static_cast<std::uint16_t>(i);
    return pp;
}

TEST(ParameterFileWriter, WritesTheOriginalFormatByteForByte)
{
    EXPECT_EQ(WriteParameterFile(kStartValues), kStartValuesFile);
}

TEST(ParameterFileWriter, EveryWordFillsAFiveCharacterFieldAndALine)
{
    struct Case {
        std::uint16_t word;
        std::string line;
    };
    // The words cover one, three, four and five digits. A five-digit word such as 65535 fills its
    // field with no leading blank, so nothing but the line end separates it from the next number.
    for (const Case& c : {Case{0, "    0\r\n"}, Case{7, "    7\r\n"}, Case{500, "  500\r\n"},
                          Case{9999, " 9999\r\n"}, Case{30000, "30000\r\n"}, Case{65535, "65535\r\n"}}) {
        Packet pp{};
        pp.fill(c.word);
        const std::string file = WriteParameterFile(pp);
        // The size has to be asserted before the cuts below, because substr(105) throws when the
        // file is shorter than that.
        ASSERT_EQ(file.size(), kParameterFileSize) << c.word;
        EXPECT_EQ(file.substr(0, 7), c.line);
        // 7 * 15 = 105 is where the sixteenth line starts, and substr without a length runs to the
        // end of the file, so extra characters after the last CR LF would show as well.
        EXPECT_EQ(file.substr(7 * 15), c.line) << "the last line ends with CR LF too";
    }
}

TEST(ParameterFileReader, ReadsWhatTheWriterWrites)
{
    Packet top{};
    top.fill(65535);
    for (const Packet& pp : {kStartValues, Ascending(), Packet{}, top}) {
        const ParameterFileRead read = ReadParameterFile(WriteParameterFile(pp));
        // ASSERT rather than EXPECT, since the next line dereferences the optional packet.
        ASSERT_TRUE(read.packet) << read.refusal;
        EXPECT_EQ(*read.packet, pp);
    }
}

TEST(ParameterFileReader, AcceptsOtherLayoutsOfSixteenNumbers)
{
    // A number too large for a word counts modulo 65536: 70000 - 65536 = 4464, and 131071 = 2 *
    // 65536 - 1 gives 65535. The thirty-digit number exceeds 64 bits too, so its low bits must
    // survive a parse that cannot hold the whole value.
    Packet lowBits = Counting();
    lowBits[0] = 0;      // 65536
    lowBits[1] = 4464;   // 70000
    lowBits[2] = 65535;  // 131071
    lowBits[3] = 2770;   // 123456789012345678901234567890
    struct Case {
        const char* name;
        std::string text;
        Packet expected;
    };
    std::vector<std::string> wide = Numbers(16);
    wide[0] = "65536";
    wide[1] = "70000";
    wide[2] = "131071";
    wide[3] = "123456789012345678901234567890";
    // In the case with leading zeros, substr(4) cuts "0\n1\n" off the sixteen lines, so 00000 and
    // 0001 take the places of words 0 and 1. The last three cases show that whatever follows the
    // sixteenth number is ignored, even if it is no number.
    const std::vector<Case> cases{
        {"the original file", kStartValuesFile, kStartValues},
        {"LF line ends", Lines(Numbers(16)), Counting()},
        {"no line end after the last number", Lines(Numbers(15)) + "15", Counting()},
        {"left-aligned, tabs and blank lines", Lines(Numbers(16), " \t\n\n"), Counting()},
        {"all on one line", Lines(Numbers(16), " "), Counting()},
        {"leading zeros", "00000\n0001\n" + Lines(Numbers(16)).substr(4), Counting()},
        {"above 65535: the low 16 bits", Lines(wide), lowBits},
        {"more numbers after the sixteenth", Lines(Numbers(16)) + "99999\n7\n", Counting()},
        {"text after the sixteenth number", Lines(Numbers(16)) + "saved by hand\n", Counting()},
        {"a seventeenth word glued to nothing", Lines(Numbers(16)) + "x", Counting()},
    };
    for (const Case& c : cases) {
        const ParameterFileRead read = ReadParameterFile(c.text);
        ASSERT_TRUE(read.packet) << c.name << ": " << read.refusal;
        EXPECT_EQ(*read.packet, c.expected) << c.name;
        EXPECT_TRUE(read.refusal.empty()) << c.name;
    }
}

TEST(ParameterFileReader, RefusesTooFewNumbersOrAWordThatIsNoNumber)
{
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    std::vector<std::string> withText = Numbers(16);
    withText[2] = "abc";
    std::vector<std::string> signedNumber = Numbers(16);
    signedNumber[15] = "-5";
    std::vector<std::string> withLongText = Numbers(16);
    withLongText[0] = std::string(60, 'z');
    const std::vector<Case> cases{
        {"empty", "", "it holds only 0 of the 16 numbers"},
        {"white space only", "\r\n \r\n", "it holds only 0 of the 16 numbers"},
        {"fifteen numbers", Lines(Numbers(15), "\r\n"), "it holds only 15 of the 16 numbers"},
        {"text on line 3", Lines(withText), "line 3 holds \"abc\", not a number"},
        {"a sign", Lines(signedNumber), "line 16 holds \"-5\", not a number"},
        {"digits then letters", "12a\n" + Lines(Numbers(15)), "line 1 holds \"12a\", not a number"},
        {"a decimal point", Lines(Numbers(4), "\r\n") + "1.5\r\n", "line 5 holds \"1.5\", not a number"},
        {"hexadecimal", Lines(Numbers(9)) + "0x10\n", "line 10 holds \"0x10\", not a number"},
        {"blank lines count", "\n\n\n7 x\n", "line 4 holds \"x\", not a number"},
        {"a long word is shortened", Lines(withLongText), "line 1 holds \"zzzzzzzzzzzzzzzzzzzz...\", not a number"},
        {"binary", std::string("\x01\x02\x00\x7f", 4), "line 1 holds \"\x01\x02"},
    };
    for (const Case& c : cases) {
        const ParameterFileRead read = ReadParameterFile(c.text);
        EXPECT_FALSE(read.packet) << c.name;
        // Compares only as many characters as the reason has, so a refusal may go on after it. The
        // binary case relies on this, as its reason stops before the zero byte.
        EXPECT_EQ(read.refusal.substr(0, c.reason.size()), c.reason) << c.name;
    }
}

}  // namespace
}  // namespace tarnov
