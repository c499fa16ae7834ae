// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives a simulated sensor through its request and answer bytes and compares the answers, the RAM
// and EEPROM words, the captured line and the calibration state with what is expected. Ask encodes
// a request frame and passes it to the model, ReplyWords checks the answer's header and decodes
// its sixteen words, and Measure joins the two. A model keeps its state from one request to the
// next, so the order of requests inside a test matters; tables of independent cases build a fresh
// model for each row.
constexpr Packet kWordsA{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFFFF};
// The bytes inside the leading words differ, so a swap shows: 0x00FF and 0xFF00 would trade values
// and 0x8001 would arrive as 0x0180.
constexpr Packet kWordsB{0x8001, 0x00FF, 0xFF00, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xABCD};

// Leaving out the words sends sixteen zeros. That is not neutral for every command: for
// Data256OrReset the zero words choose between a block read and a reset.
Bytes Ask(SensorModel& model, std::uint16_t command, const Packet& words = {},
          std::uint16_t sync = kRequestSync)
{
    return model.Answer(EncodeFrame(sync, command, words));
}

// The answer must be a reply frame with the command echoed; returns its words.
Packet ReplyWords(const Bytes& answer, std::uint16_t command)
{
    // EXPECT only records the failure, and ASSERT cannot be used in a function that returns a
    // value. The size is therefore tested again before indexing, because an unanswered request
    // gives an empty vector.
    EXPECT_EQ(answer.size(), static_cast<std::size_t>(kFrameSize));
    if (answer.size() != static_cast<std::size_t>(kFrameSize))
        return {};
    // The reply sync word travels high byte first. Literal bytes are compared here, so the check
    // does not depend on the encoder that built the request.
    EXPECT_EQ(answer[0], 0x00);
    EXPECT_EQ(answer[1], 0xAA);
    EXPECT_EQ(FrameCommand(answer), command);
    Packet words{};
    DecodeWords(answer, PNUM, words);
    return words;
}

// All eleven values differ from each other, so two fields exchanged in the hardware answer cannot
// compare equal by chance.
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
    // The models below are built without a configuration, so both stores are expected to start
    // with the packet of a default SensorConfig.
    const Packet defaults = DefaultParameterPacket(SensorConfig{});
    struct Case {
        const char* name;
        std::uint16_t command;
        Packet request;
        Packet expected;
    };
    // The GET rows send kWordsA, so an answer that merely echoed the request would differ from the
    // defaults.
    const Case cases[] = {
        {"line check echoes the request", cmd::LineCheck, kWordsA, kWordsA},
        {"GET RAM ignores the request's words", cmd::GetRam, kWordsA, defaults},
        {"GET EEPROM ignores the request's words", cmd::GetEeprom, kWordsA, defaults},
        {"SEND RAM acknowledges with the stored set", cmd::SendRam, kWordsB, kWordsB},
        {"SEND EEPROM acknowledges with the stored set", cmd::SendEeprom, kWordsB, kWordsB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row keeps the words stored by a SEND from reaching a later row.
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

    // One store is written at a time and both are read back, so a write that reached both stores,
    // or a GET that read the wrong one, would show.
    Ask(model, cmd::SendRam, kWordsA);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetRam), cmd::GetRam), kWordsA);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetEeprom), cmd::GetEeprom), defaults);

    Ask(model, cmd::SendEeprom, kWordsB);
    // Each GET here carries the words held by the other store. Echoing or storing the request
    // would give the wrong set.
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetEeprom, kWordsA), cmd::GetEeprom), kWordsB);
    EXPECT_EQ(ReplyWords(Ask(model, cmd::GetRam, kWordsB), cmd::GetRam), kWordsA);
    EXPECT_EQ(model.ram(), kWordsA);
    EXPECT_EQ(model.eeprom(), kWordsB);

    // This writes the store directly, without a frame; the next GET must already answer with the
    // new words.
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
    // The SEND rows carry kWordsA, so storing words before checking the sync word would alter a
    // store. 0x0101 has a low byte of 1: code that looked at one byte only would take it for
    // command 1.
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
        // An empty answer stands for silence; there is no error frame for a request that is not
        // understood.
        EXPECT_TRUE(Ask(model, c.command, kWordsA, c.sync).empty());
        EXPECT_EQ(model.ram(), DefaultParameterPacket(model.config()));
        EXPECT_EQ(model.eeprom(), DefaultParameterPacket(model.config()));
    }
}

TEST(SensorModel, FirmwareTextAsBytesOnBoardsOtherThanZero)
{
    // 71 letters and one byte above 0x7F make exactly 72, so the text fills the answer and leaves
    // no room for a terminating zero.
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
        // The whole answer is text, without sync word or command, so ReplyWords does not apply.
        // Building the string from iterators keeps zero bytes, and the padding is compared too: 7
        // characters and 65 zeros make 72.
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
    // The byte 0xB5 must become 0x00B5; widening it through a signed char would give 0xFFB5. In
    // the second row 40 characters meet 36 words, so the last four are dropped.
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
        // Stops the test on a wrong size, since the loop reads up to byte 71: word 35 starts at
        // byte 2 * 35 = 70.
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
        // Eleven configuration words in reply order, then five zeros to fill the sixteen. The
        // request's kWordsA must not show through in those last five.
        const Packet expected{c.ccdtype,     c.ccdmaxpixel, c.ccdresolution, c.pcbtype,
                              c.ccdvirtpixel, c.ccdsubpixel, c.ccdpixB,       c.ccdpixE,
                              c.softversion, c.hwtype,      c.adcmax,        0, 0, 0, 0, 0};
        EXPECT_EQ(ReplyWords(Ask(model, cmd::Hardware, kWordsA), cmd::Hardware), expected);
    }
}

// Every call changes the model, which captures a new line. The tests below read these words of the
// reply: 0 the left edge, 2 the measured value, 3 the value in micrometres, 5 the target, 11
// anaMax and 12 anaMin.
Packet Measure(SensorModel& model, const Packet& requestWords = {})
{
    return ReplyWords(Ask(model, cmd::Measurement, requestWords), cmd::Measurement);
}

// Big-endian words of a data block.
std::vector<std::uint16_t> BlockWords(const Bytes& block)
{
    std::vector<std::uint16_t> words;
    // Testing i + 1 against the size skips an odd last byte and also holds for an empty block,
    // where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < block.size(); i += 2)
        words.push_back(ReadWord(block, i));
    return words;
}

// The samples are copied, so a line taken before a measurement can still be compared after the
// model has captured another.
std::vector<std::uint16_t> CapturedLine(const SensorModel& model)
{
    const LineSamples& line = model.ccd().capturedLine();
    return {line.begin(), line.end()};
}

TEST(SensorModel, MeasurementEvaluatesWithRamAndIgnoresTheRequestsWords)
{
    // Both models start alike and take the same number of measurements, so they stay in step and
    // any difference comes from the request's words.
    SensorModel plain;
    SensorModel video;  // video mode sends the previous reply's words
    Packet previous{};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const Packet words = Measure(plain);
        EXPECT_EQ(Measure(video, previous), words);
        EXPECT_EQ(CapturedLine(video), CapturedLine(plain));
        previous = words;
    }
    EXPECT_EQ(plain.ram(), DefaultParameterPacket(plain.config()));

    // This is a copy; the changed word reaches the model only through setRam.
    Packet ram = plain.ram();
    ram[5] = 0;  // eMode 0: the left edge
    plain.setRam(ram);
    const Packet left = Measure(plain);
    // With eMode 0 the measured value in word 2 is the left edge itself, which word 0 reports in
    // any case.
    EXPECT_EQ(left[2], left[0]);
}

TEST(SensorModel, FourQuartersRebuildTheCapturedLine)
{
    SensorModel model;
    const std::vector<std::uint16_t> atStart = CapturedLine(model);
    // Both passes use the same model, so the pass without a measurement has to come first, while
    // the line is still the one in atStart.
    for (const bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "after a measurement" : "before any measurement");
        if (measured)
            Measure(model);
        std::vector<std::uint16_t> rebuilt;
        for (const std::uint16_t start : {0, 64, 128, 192}) {
            const Bytes block = model.Answer(EncodeBlockRequest(cmd::Data64, start, start == 192));
            ASSERT_EQ(block.size(), static_cast<std::size_t>(kData64Bytes));
            const std::vector<std::uint16_t> words = BlockWords(block);
            rebuilt.insert(rebuilt.end(), words.begin(), words.end());
        }
        EXPECT_EQ(rebuilt, CapturedLine(model));
        // Covers both passes: the line must equal the first one before the measurement and differ
        // from it afterwards.
        EXPECT_EQ(rebuilt == atStart, !measured) << "a measurement captures a new line";
    }
    // 193 + 64 is 257, one sample more than the line's 256. The request gets no answer at all, not
    // a shortened block.
    EXPECT_TRUE(model.Answer(EncodeBlockRequest(cmd::Data64, 193, 1)).empty()) << "past the line's end";
}

TEST(SensorModel, CommandElevenIsTheBlockReadOrTheReset)
{
    struct Case {
        const char* name;
        std::uint16_t pcbtype;
        Packet request;
        bool block;
    };
    Packet one{};
    one[15] = 1;
    // A block read needs both conditions: board 1 or 2, and sixteen zero words. A single word that
    // is not zero, even the last one as in "one", turns the request into a reset.
    const Case cases[] = {
        {"board 2, sixteen zero words: block", 2, Packet{}, true},
        {"board 2, a word not zero: reset", 2, one, false},
        {"board 2, other words: reset", 2, kWordsA, false},
        {"board 100, zero words: reset", 100, Packet{}, false},
        {"board 0, zero words: reset", 0, Packet{}, false},
        {"board 1, zero words: block", 1, Packet{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorConfig config;
        config.pcbtype = c.pcbtype;
        SensorModel model(config);
        Measure(model);
        Measure(model);
        const std::uint16_t anaMax = model.ccd().anaMax();
        // If anaMax were still zero here, the check for zero after the reset would prove nothing.
        ASSERT_GT(anaMax, 0);

        const Bytes answer = Ask(model, cmd::Data256OrReset, c.request);
        if (c.block) {
            ASSERT_EQ(answer.size(), static_cast<std::size_t>(kData256Bytes));
            EXPECT_EQ(BlockWords(answer), CapturedLine(model));
            EXPECT_EQ(model.ccd().anaMax(), anaMax) << "a block read resets nothing";
        } else {
            // The reset answers with an ordinary reply frame holding the RAM words, which tells it
            // apart from the bare samples of a block.
            EXPECT_EQ(ReplyWords(answer, cmd::Data256OrReset), model.ram());
            EXPECT_EQ(model.ccd().anaMax(), 0);
            // Reset puts each extreme at the far end of its range, anaMax at 0 and anaMin at
            // ccdvirtpixel - 1, so the first measurement replaces both. That is why words 11 and
            // 12 then equal the measured value.
            EXPECT_EQ(model.ccd().anaMin(), model.config().ccdvirtpixel - 1);
            const Packet next = Measure(model);
            EXPECT_EQ(next[11], next[2]) << "anaMax starts again";
            EXPECT_EQ(next[12], next[2]) << "anaMin starts again";
        }
    }
}

TEST(SensorModel, TeachMakesTheMeasuredValueTheTarget)
{
    SensorModel model;
    const Packet before = model.ram();
    const std::uint16_t width = Measure(model)[2];
    // With the target already equal to the width, a Teach that did nothing would pass.
    ASSERT_NE(width, before[8]);

    // Only word 8, the target, may change. The EEPROM keeps its old words, and the request's
    // kWordsA must not be stored.
    Packet expected = before;
    expected[8] = width;
    EXPECT_EQ(ReplyWords(Ask(model, cmd::Teach, kWordsA), cmd::Teach), expected);
    EXPECT_EQ(model.ram(), expected);
    EXPECT_EQ(model.eeprom(), before);
    EXPECT_EQ(Measure(model)[5], width) << "the next measurement reports the new target";
}

TEST(SensorModel, CalibrationStartStoreAndEnd)
{
    SensorModel model;
    // Word 0 selects the action and words 1 and 2 carry slope and intercept. The others keep the
    // values of kWordsA.
    const auto calibrate = [&](std::uint16_t sub, std::uint16_t w1 = 0, std::uint16_t w2 = 0) {
        Packet words = kWordsA;
        words[0] = sub;
        words[1] = w1;
        words[2] = w2;
        return Ask(model, cmd::Calibration, words);
    };
    struct Step {
        const char* name;
        std::uint16_t sub;
        std::uint16_t w1;
        std::uint16_t w2;
        bool calibrating;
        std::uint16_t slope;      // answer word 0 and RAM afterwards
        std::uint16_t intersect;  // answer word 1 and RAM afterwards
    };
    // The steps share one model and build on each other. Start must put in the neutral values and
    // not the 5 and 6 sent with it, and end must leave the stored pair alone despite its 7 and 8.
    const Step steps[] = {
        {"start", 1, 5, 6, true, SLOPEMULTI, YOFFSET},
        {"store slope 2.0, intercept -100", 2, 2048, 29900, true, 2048, 29900},
        {"end", 0, 7, 8, false, 2048, 29900},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const Packet reply = ReplyWords(calibrate(s.sub, s.w1, s.w2), cmd::Calibration);
        EXPECT_EQ(reply[0], s.slope);
        EXPECT_EQ(reply[1], s.intersect);
        EXPECT_EQ(model.ram()[12], s.slope);
        EXPECT_EQ(model.ram()[13], s.intersect);
        EXPECT_EQ(model.calibrating(), s.calibrating);
    }
    EXPECT_EQ(model.eeprom(), DefaultParameterPacket(model.config()));
    const Packet w = Measure(model);
    // 2048 stands for a slope of 2.0 and 29900 for an intercept of -100, so a width of 241 would
    // give 2 * 241 - 100 = 382. It holds after the end step because that leaves the pair in RAM.
    EXPECT_EQ(w[3], 2 * w[2] - 100) << "the stored calibration gives the micrometres";

    EXPECT_TRUE(calibrate(3).empty());
    EXPECT_TRUE(calibrate(0xFFFF).empty());
}

// The calibration objects come in turn from the start, each for its hold,
// measure the widths the calibration panel's start sizes fit, and give way to
// the drifting object at the end. Without the option nothing changes.
TEST(SensorModel, CalibrationObjectsShowInTurnWhileCalibrating)
{
    SensorConfig config;
    config.calibrationObjects = true;
    SensorModel model(config);
    SensorModel plain;
    // The set keeps each width once: an object that is held still leaves a single entry, while a
    // drifting one leaves many.
    const auto widthsOver = [](SensorModel& m, double seconds) {
        std::set<std::uint16_t> widths;
        for (int i = 0; i < static_cast<int>(seconds / kMeasurementStep); ++i)
            widths.insert(Measure(m)[2]);  // eMode 2: the width
        return widths;
    };
    // Three seconds pass before calibration begins, so the first object's full hold shows that its
    // time runs from the start request.
    widthsOver(model, 3.0);
    Ask(model, cmd::Calibration, Packet{1});
    Ask(plain, cmd::Calibration, Packet{1});
    EXPECT_EQ(widthsOver(model, kCalibrationObjectHold - 0.2), std::set<std::uint16_t>{241});
    // The first check stops 0.2 s before the change of objects. These 0.4 s cross it, and the next
    // check covers the second object from 0.2 s after its start to 0.2 s before its end.
    widthsOver(model, 0.4);
    EXPECT_EQ(widthsOver(model, kCalibrationObjectHold - 0.4), std::set<std::uint16_t>{662});
    EXPECT_GT(widthsOver(plain, 5.0).size(), 10u) << "without the option the object drifts on";

    // Sub-command 0 ends the calibration, and with it the turn of the fixed objects.
    Ask(model, cmd::Calibration, Packet{0});
    EXPECT_GT(widthsOver(model, 5.0).size(), 10u) << "the drifting object is back";
}

// The program corrects out-of-range words after a GET; a fresh simulated
// sensor should need no correction.
TEST(DefaultParameterPacket, LiesInsideTheRangesTheProgramAccepts)
{
    for (const std::uint16_t virt : {512, 1180, 2048, 8192}) {
        // Each type is paired with its own ADC range; with four pixel counts that makes eight
        // configurations.
        for (const auto& [type, adcmax] : {std::pair<std::uint16_t, std::uint16_t>{1, 1024}, {104, 256}}) {
            SCOPED_TRACE(testing::Message() << "ccdvirtpixel " << virt << ", type " << type);
            SensorConfig config;
            config.ccdvirtpixel = virt;
            config.ccdtype = type;
            config.adcmax = adcmax;
            const Packet p = DefaultParameterPacket(config);
            EXPECT_LE(p[0], 1000);                    // power
            EXPECT_LE(p[1], 1);                       // rs232Mode
            EXPECT_GE(p[2], 50);                      // vThd
            EXPECT_LE(p[2], 950);
            // For adcmax 256 this is a tighter bound than 950: a threshold of 300 would pass the
            // line above, yet no sample could reach it.
            EXPECT_LT(p[2], adcmax);                  // the video line reaches it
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
            // The slope that leaves a value unchanged depends on the type, so type 104 is compared
            // with a constant of its own.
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
