// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/frame.h"

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a well-formed reply to distort. Word i holds 0x0101 * (i + 1), so 0x0101, 0x0202 and so
// on: both bytes of a word are equal, but neighbouring words differ, and a shifted or cut frame
// can't pass for the whole one.
Bytes ReplyFrame(std::uint16_t command)
{
    Packet words{};
    for (int i = 0; i < PNUM; ++i)
        words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x0101 * (i + 1));
    const Frame frame = EncodeFrame(kReplySync, command, words);
    return Bytes(frame.begin(), frame.end());
}

// Starts from default Faults and lets the callable change only what a case is about, so a table
// row can build its faults inside an initializer and leave the other fields at their defaults.
template <typename Change>
Faults FaultsWith(Change change)
{
    Faults f;
    change(f);
    return f;
}

// The fates of requests of the given commands, in turn.
std::string Fates(FaultState& state, const std::vector<std::uint16_t>& commands)
{
    std::string fates;
    for (const std::uint16_t command : commands) {
        // Take moves the state's counts on, so it is called exactly once for each command, and the
        // order of the commands matters.
        switch (state.Take(command)) {
        case Fate::Answer: fates += 'A'; break;
        case Fate::Silence: fates += 'S'; break;
        case Fate::Vanish: fates += 'V'; break;
        }
    }
    return fates;
}

TEST(SimFaults, RequestCountsDecideSilenceAndVanishing)
{
    constexpr std::uint16_t M = cmd::Measurement;
    constexpr std::uint16_t L = cmd::LineCheck;
    struct Case {
        const char* name;
        Faults faults;
        std::vector<std::uint16_t> before;  // requests taken before the faults are set
        std::vector<std::uint16_t> after;
        std::string fates;  // of the requests after
    };
    const Case cases[] = {
        {"no faults", {}, {}, {M, M, M}, "AAA"},
        {"silent after 2", FaultsWith([](Faults& f) { f.silentAfter = 2; }), {}, {M, M, M, M}, "AASS"},
        {"silent after 0", FaultsWith([](Faults& f) { f.silentAfter = 0; }), {}, {M, L}, "SS"},
        {"counted from when set", FaultsWith([](Faults& f) { f.silentAfter = 2; }), {M, M, M}, {M, M, M}, "AAS"},
        {"counted from the start",
         FaultsWith([](Faults& f) {
             // The M taken before Set already uses up one of the two answers, so only the first of
             // the three later requests is answered.
             f.silentAfter = 2;
             f.countFrom = Faults::CountFrom::Start;
         }),
         {M},
         {M, M, M},
         "ASS"},
        {"vanish after 1, then nothing matters", FaultsWith([](Faults& f) { f.vanishAfter = 1; }), {}, {M, M},
         "AV"},
        {"vanishing comes before silence",
         FaultsWith([](Faults& f) {
             // Request 1 is answered, request 2 exceeds silentAfter and request 3 exceeds
             // vanishAfter, which then wins over the silence that would also apply.
             f.silentAfter = 1;
             f.vanishAfter = 2;
         }),
         {},
         {M, M, M},
         "ASV"},
        {"only the listed commands are counted and touched",
         FaultsWith([](Faults& f) {
             // The L requests neither use up the one answer nor fall silent: the first M gets it,
             // the second M is silent, and the L after it is still answered.
             f.silentAfter = 1;
             f.commands = {M};
         }),
         {},
         {L, M, L, M, L},
         "AAASA"},
        {"from the start, only listed commands count",
         FaultsWith([](Faults& f) {
             // Of the three earlier requests only the M counts. One answer is left for the next M,
             // and the M after that is silent.
             f.silentAfter = 2;
             f.commands = {M};
             f.countFrom = Faults::CountFrom::Start;
         }),
         {L, L, M},
         {L, M, M},
         "AAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultState state;
        // Called only to move the counts on, so the letters are dropped. It has to run before Set,
        // or the earlier requests would meet the faults under test.
        Fates(state, c.before);
        state.Set(c.faults);
        EXPECT_EQ(Fates(state, c.after), c.fates);
    }
}

// Setting the same faults again must give one answer before silence. A count carried over from the
// earlier requests would give "SS" in the last check.
TEST(SimFaults, ClearingTheFaultsAnswersAgainAndANewSetCountsAfresh)
{
    FaultState state;
    Faults silent;
    silent.silentAfter = 1;
    state.Set(silent);
    EXPECT_EQ(Fates(state, {8, 8}), "AS");
    state.Set({});
    EXPECT_EQ(Fates(state, {8}), "A");
    state.Set(silent);
    EXPECT_EQ(Fates(state, {8, 8}), "AS");
}

TEST(SimFaults, DistortedFramesHaveTheFaultsBytes)
{
    const Bytes frame = ReplyFrame(cmd::Hardware);
    Bytes swappedSync = frame;
    swappedSync[0] = 0xAA;
    swappedSync[1] = 0x00;
    Bytes wrongEcho = frame;
    wrongEcho[3] = 0xF5;  // 10 with its low byte inverted
    Bytes longer = frame;
    // The first four bytes of the frame once more: the sync 00 AA, then command 10 as 00 0A. That
    // takes the 36 bytes to 40.
    longer.insert(longer.end(), {0x00, 0xAA, 0x00, 0x0A});
    struct Case {
        const char* name;
        Faults faults;
        Bytes expected;
    };
    const Case cases[] = {
        {"no faults", {}, frame},
        {"wrong sync", FaultsWith([](Faults& f) { f.wrongSync = true; }), swappedSync},
        {"wrong echo", FaultsWith([](Faults& f) { f.wrongEcho = true; }), wrongEcho},
        {"short: the first 30 bytes", FaultsWith([](Faults& f) { f.length = Faults::Length::Short; }),
         Bytes(frame.begin(), frame.begin() + 30)},
        {"long: 40 bytes, the frame begun again", FaultsWith([](Faults& f) { f.length = Faults::Length::Long; }),
         longer},
        {"a split answer keeps its bytes", FaultsWith([](Faults& f) { f.splitGap = std::chrono::milliseconds(5); }),
         frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng;
        EXPECT_EQ(Distort(c.faults, frame, rng), c.expected);
    }
}

// The blocks have the sizes of the firmware text and the data answers. They hold nothing but 0x5A,
// so a single swapped or inverted byte would show.
TEST(SimFaults, SyncAndEchoFaultsLeaveAnswersThatAreNotFramesAlone)
{
    Faults faults;
    faults.wrongSync = true;
    faults.wrongEcho = true;
    std::mt19937 rng;
    for (const std::size_t size : {kFirmwareTextSize, kData64Bytes, kData256Bytes}) {
        const Bytes block(static_cast<std::size_t>(size), 0x5A);
        EXPECT_EQ(Distort(faults, block, rng), block) << size;
    }
}

TEST(SimFaults, GarbageHasTheAnswersLengthAndRepeatsWithTheSeed)
{
    Faults faults;
    faults.garbage = true;
    const Bytes frame = ReplyFrame(cmd::Measurement);
    std::mt19937 first(7);
    std::mt19937 second(7);
    const Bytes garbage = Distort(faults, frame, first);
    EXPECT_EQ(garbage.size(), frame.size());
    EXPECT_NE(garbage, frame);
    EXPECT_EQ(Distort(faults, frame, second), garbage);
    // The first generator has moved on by one answer, so its next garbage differs, while the
    // second, with the same seed, has just repeated the first result.
    EXPECT_NE(Distort(faults, frame, first), garbage) << "each answer gets garbage of its own";

    // Garbage and a wrong length combine: the result is as long as the shortened answer, not the
    // whole one.
    faults.length = Faults::Length::Short;
    EXPECT_EQ(Distort(faults, Bytes(kData64Bytes, 0), first).size(), kData64Bytes - kShortBy);
}

// An empty answer stands for silence, so neither garbage nor extra length may put bytes on the
// line. Shortening stops at one byte: a frame loses 6 of its 36, more than the 3 given here, yet
// one byte must remain.
TEST(SimFaults, SilenceStaysSilentAndShortNeverBecomesSilence)
{
    Faults faults;
    faults.garbage = true;
    faults.length = Faults::Length::Long;
    std::mt19937 rng;
    EXPECT_TRUE(Distort(faults, {}, rng).empty());
    faults.length = Faults::Length::Short;
    EXPECT_EQ(Distort(faults, Bytes{1, 2, 3}, rng).size(), 1u);
}

}  // namespace
}  // namespace tarnov::sim
