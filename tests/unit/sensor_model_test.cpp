#include "sim/sensor_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr Packet kWordsA{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFFFF};
constexpr Packet kWordsB{0x8001, 0x00FF, 0xFF00, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xABCD};

Bytes Ask(SensorModel& model, std::uint16_t command, const Packet& words = {},
          std::uint16_t sync = kRequestSync)
{
    return model.Answer(EncodeFrame(sync, command, words));
}

// The answer must be a reply frame with the command echoed; returns its words.
Packet ReplyWords(const Bytes& answer, std::uint16_t command)
{
    EXPECT_EQ(answer.size(), static_cast<std::size_t>(kFrameSize));
    if (answer.size() != static_cast<std::size_t>(kFrameSize))
        return {};
    EXPECT_EQ(answer[0], 0x00);
    EXPECT_EQ(answer[1], 0xAA);
    EXPECT_EQ(FrameCommand(answer), command);
    Packet words{};
    DecodeWords(answer, PNUM, words);
    return words;
}

SensorConfig Type104Config()
{
    SensorConfig c;
    c.ccdtype = 104;
    c.ccdmaxpixel = 1536;
    c.ccdresolution = 635;
    c.pcbtype = 0;
    c.ccdvirtpixel = 4096;
    c.ccdsubpixel = 3072;
    c.ccdpixB = 2;
    c.ccdpixE = 1535;
    c.softversion = 239;
    c.hwtype = 0x8001;  // high bit set: must arrive as an unsigned big-endian word
    c.adcmax = 256;
    return c;
}

TEST(SensorModel, FrameAnswersEchoTheCommandWithTheRightWords)
{
    const Packet defaults = DefaultParameterPacket(SensorConfig{});
    struct Case {
        const char* name;
        std::uint16_t command;
        Packet request;
        Packet expected;
    };
    const Case cases[] = {
        {"line check echoes the request", cmd::LineCheck, kWordsA, kWordsA},
        {"GET RAM ignores the request's words", cmd::GetRam, kWordsA, defaults},
        {"GET EEPROM ignores the request's words", cmd::GetEeprom, kWordsA, defaults},
        {"SEND RAM acknowledges with the stored set", cmd::SendRam, kWordsB, kWordsB},
        {"SEND EEPROM acknowledges with the stored set", cmd::SendEeprom, kWordsB, kWordsB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorModel model;
        EXPECT_EQ(ReplyWords(Ask(model, c.command, c.request), c.command), c.expected);
    }
}

TEST(SensorModel, RamAndEepromAreSeparateStores)
{
    SensorModel model;
    const Packet defaults = DefaultParameterPacket(model.config());
    EXPECT_EQ(model.ram(), defaults);
    EXPECT_EQ(model.eeprom(), defaults);

    Ask(model, cmd::SendRam, kWordsA);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetRam), cmd::GetRam), kWordsA);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetEeprom), cmd::GetEeprom), defaults);

    Ask(model, cmd::SendEeprom, kWordsB);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetEeprom, kWordsA), cmd::GetEeprom), kWordsB);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetRam, kWordsB), cmd::GetRam), kWordsA);
    EXPECT_EQ(model.ram(), kWordsA);
    EXPECT_EQ(model.eeprom(), kWordsB);

    model.setEeprom(kWordsA);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetEeprom), cmd::GetEeprom), kWordsA);
}

TEST(SensorModel, UnansweredRequestsLeaveTheStoresAlone)
{
    struct Case {
        const char* name;
        std::uint16_t sync;
        std::uint16_t command;
    };
    const Case cases[] = {
        {"reply sync word", kReplySync, cmd::SendRam},
        {"sync word byte-swapped", 0x5500, cmd::SendEeprom},
        {"zero sync word", 0x0000, cmd::LineCheck},
        {"wrong sync on a GET", 0x0056, cmd::GetRam},
        {"command 0", kRequestSync, 0},
        {"command 13", kRequestSync, 13},
        {"command 0xFFFF", kRequestSync, 0xFFFF},
        {"command 0x0101", kRequestSync, 0x0101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorModel model;
        EXPECT_TRUE(Ask(model, c.command, kWordsA, c.sync).empty());
        EXPECT_EQ(model.ram(), DefaultParameterPacket(model.config()));
        EXPECT_EQ(model.eeprom(), DefaultParameterPacket(model.config()));
    }
}

TEST(SensorModel, FirmwareTextAsBytesOnBoardsOtherThanZero)
{
    const std::string seventyTwo = std::string(71, 'x') + "\xB5";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // the 72 bytes of the answer
    };
    const Case cases[] = {
        {"short text, zero padded", "TARNOV7", "TARNOV7" + std::string(65, '\0')},
        {"72 characters, no zero byte", seventyTwo, seventyTwo},
        {"longer text cut at 72", seventyTwo + "overflow", seventyTwo},
        {"empty text", "", std::string(72, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorConfig config;
        config.pcbtype = 100;
        config.firmwareText = c.text;
        SensorModel model(config);
        const Bytes answer = Ask(model, cmd::FirmwareText);
        EXPECT_EQ(std::string(answer.begin(), answer.end()), c.expected);
    }
}

TEST(SensorModel, FirmwareTextAsWordsOnBoardZero)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::uint16_t> leadingWords;  // the rest of the 36 are zero
    };
    const Case cases[] = {
        {"one character a word", "AB\xB5", {0x0041, 0x0042, 0x00B5}},
        {"cut at 36 characters", std::string(40, 'z'), std::vector<std::uint16_t>(36, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorConfig config;
        config.pcbtype = 0;
        config.firmwareText = c.text;
        SensorModel model(config);
        const Bytes answer = Ask(model, cmd::FirmwareText);
        ASSERT_EQ(answer.size(), static_cast<std::size_t>(kFirmwareTextSize));
        for (std::size_t i = 0; i < 36; ++i) {
            const std::uint16_t expected = i < c.leadingWords.size() ? c.leadingWords[i] : 0;
            EXPECT_EQ(ReadWord(answer, 2 * i), expected) << "word " << i;
        }
    }
}

TEST(SensorModel, HardwareDescriptionReportsTheConfiguration)
{
    const SensorConfig configs[] = {SensorConfig{}, Type104Config()};
    for (const SensorConfig& c : configs) {
        SCOPED_TRACE(c.ccdtype);
        SensorModel model(c);
        const Packet expected{c.ccdtype,     c.ccdmaxpixel, c.ccdresolution, c.pcbtype,
                              c.ccdvirtpixel, c.ccdsubpixel, c.ccdpixB,       c.ccdpixE,
                              c.softversion, c.hwtype,      c.adcmax,        0, 0, 0, 0, 0};
        EXPECT_EQ(ReplyWords(Ask(model, cmd::Hardware, kWordsA), cmd::Hardware), expected);
    }
}

// The program corrects out-of-range words after a GET; a fresh simulated
// sensor should need no correction.
TEST(DefaultParameterPacket, LiesInsideTheRangesTheProgramAccepts)
{
    for (const std::uint16_t virt : {512, 1180, 2048, 8192}) {
        for (const std::uint16_t type : {1, 104}) {
            SCOPED_TRACE(testing::Message() << "ccdvirtpixel " << virt << ", type " << type);
            SensorConfig config;
            config.ccdvirtpixel = virt;
            config.ccdtype = type;
            const Packet p = DefaultParameterPacket(config);
            EXPECT_LE(p[0], 1000);                    // power
            EXPECT_LE(p[1], 1);                       // rs232Mode
            EXPECT_GE(p[2], 50);                      // vThd
            EXPECT_LE(p[2], 950);
            EXPECT_LE(p[3], 7);                       // anaMode
            EXPECT_LE(p[4], 1);                       // polarity
            EXPECT_LE(p[5], 4);                       // eMode
            EXPECT_LT(p[6], p[7]);                    // eBeg left of eEnd
            EXPECT_LE(p[7], virt);                    // eEnd
            EXPECT_GE(p[8], p[6]);                    // tVal inside the window
            EXPECT_LE(p[8], p[7]);
            EXPECT_GE(p[9], 1);                       // tTol
            EXPECT_LE(p[9], virt);
            EXPECT_LE(p[11], 3);                      // eHardware[0]
            EXPECT_EQ(p[12], type == 104 ? SLOPEMULTI_512 : SLOPEMULTI);  // neutral slope
            EXPECT_EQ(p[13], YOFFSET);                // neutral intercept
            EXPECT_LE(p[14], 1024);                   // average
            EXPECT_GE(p[15], 1);                      // deltaTol or trigMode
            EXPECT_LE(p[15], virt);
        }
    }
}

}  // namespace
}  // namespace tarnov::sim
