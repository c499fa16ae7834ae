// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/plant_tile.h"
#include "model/plant_tile_text.h"
#include "model/rolling_quality.h"

namespace tarnov {
namespace {

// Checks the state behind a sensor's tile: quality over the most recent values, the look chosen
// from alarms and silence, the alarm history, the sort order and the lines of text. Replies and
// events go into a PlantTile together with a time in seconds given by the test, and the look is
// asked for at a later such time, so nothing waits on a real clock. The rolling window is checked
// against plain statistics over the same last values.
MeasurementValues Reply(std::uint16_t mvalue, std::uint16_t tVal = 120, std::uint16_t tol = 10)
{
    MeasurementValues m;
    m.Mvalue = mvalue;
    m.tVal = tVal;
    m.tol = tol;
    return m;
}

TEST(RollingQuality, JudgesTheLastValuesOnlyAsTheWholeRunWouldJudgeThem)
{
    struct Case {
        const char* name;
        std::vector<MeasurementValues> replies;
        std::size_t window;
        std::vector<MeasurementValues> judged;  // what QualityStatistics must see
    };
    // The window limits how many replies are looked at, and the band then limits which of them
    // count. In the last case the window of 3 holds 110, 131 and 150, but 110 was measured under
    // the old band, so two values are judged.
    const std::vector<Case> cases = {
        {"not yet full", {Reply(100), Reply(125)}, 3, {Reply(100), Reply(125)}},
        {"full: the oldest left", {Reply(100), Reply(200), Reply(118), Reply(121), Reply(135)}, 3,
         {Reply(118), Reply(121), Reply(135)}},
        {"wrapped twice", {Reply(1), Reply(2), Reply(3), Reply(4), Reply(5), Reply(6), Reply(7)}, 3,
         {Reply(5), Reply(6), Reply(7)}},
        // The band changed inside the window: only the values since count.
        {"band changed", {Reply(100), Reply(130, 130), Reply(131, 130), Reply(150, 130)}, 3,
         {Reply(130, 130), Reply(131, 130), Reply(150, 130)}},
        {"band changed in the window", {Reply(100), Reply(110), Reply(131, 130), Reply(150, 130)}, 3,
         {Reply(131, 130), Reply(150, 130)}},
    };
    for (const Case& c : cases) {
        RollingQuality rolling(c.window);
        // Sees the judged replies alone, so it stands for a run that never had the older ones.
        QualityStatistics expected;
        for (const MeasurementValues& m : c.judged)
            expected.Add(m);
        for (const MeasurementValues& m : c.replies) {
            rolling.statistics();  // asked between values: the cache must follow every Add
            rolling.Add(m);
        }
        const QualityStatistics& q = rolling.statistics();
        EXPECT_EQ(q.count(), expected.count()) << c.name;
        EXPECT_EQ(q.outOfBand(), expected.outOfBand()) << c.name;
        EXPECT_EQ(q.band(), expected.band()) << c.name;
        // Compared exactly, not nearly. That holds when the values are added in the same order as
        // in the expected statistics; taking the oldest value back out of a running mean could
        // round differently.
        EXPECT_EQ(q.mvalue().mean(), expected.mvalue().mean()) << c.name;
        EXPECT_EQ(q.cpk(), expected.cpk()) << c.name;
    }
}

// Against the textbook's two passes over the last 1,000 values alone.
TEST(PlantTile, CpkAndTheShareOutOfBandAreThoseOfTheLastThousandValues)
{
    PlantTile tile("s1");
    std::vector<double> values;
    // 737 values to be forgotten, then 1,000 to be judged. The early ones, 90 to 96, all lie below
    // the band, so a single one left in the window would spoil the count. The total is no multiple
    // of 1,000, so the window has been partly overwritten when it is read.
    for (int i = 0; i < 1737; ++i) {
        const auto mvalue = static_cast<std::uint16_t>(i < 737 ? 90 + i % 7 : 112 + (i * 37) % 23);  // 112 to 134
        values.push_back(mvalue);
        // Sequence numbers start at 1 and rise, so that no value is taken for a repeat.
        tile.TakeMeasurement(static_cast<std::uint64_t>(i + 1), "t", Reply(mvalue), 0.0);
    }
    const std::vector<double> last(values.end() - 1000, values.end());
    double sum = 0.0;
    for (const double v : last)
        sum += v;
    const double mean = sum / 1000.0;
    // The second pass can start only now, as it needs the finished mean.
    double squares = 0.0;
    int outside = 0;
    for (const double v : last) {
        squares += (v - mean) * (v - mean);
        // Adds 1 for a value outside 110 to 130; the limits themselves are inside.
        outside += v < 110.0 || v > 130.0;
    }
    // The sample deviation divides by n - 1, here 999.
    const double s = std::sqrt(squares / 999.0);
    const double cpk = std::min(130.0 - mean, mean - 110.0) / (3.0 * s);
    // Without values out of band the comparison of the two counts would prove little.
    ASSERT_GT(outside, 0);
    EXPECT_EQ(tile.window().count(), 1000);
    EXPECT_EQ(tile.window().outOfBand(), outside);
    // Near, not equal: the two ways of summing round differently in the last digits.
    EXPECT_NEAR(*tile.window().outOfBandShare(), outside / 1000.0, 1e-12);
    EXPECT_NEAR(*tile.window().cpk(), cpk, 1e-9);
}

using Step = std::function<void(PlantTile&)>;

TEST(PlantTile, LooksAmberOnAnAlarmUntilInControlAndGreyWhenOfflineOrSilent)
{
    // The steps carry their own times: measured and online at 0, offline and alarm at 1, the
    // states at 2, info at 4. Silence is counted from the latest of them that a case uses.
    const Step measured = [](PlantTile& t) { t.TakeMeasurement(1, "2027-01-03T10:00:00.000+00:00", Reply(120), 0.0); };
    const Step online = [](PlantTile& t) { t.TakeStatus("online", 0.0); };
    const Step offline = [](PlantTile& t) { t.TakeStatus("offline", 1.0); };
    const Step alarm = [](PlantTile& t) { t.TakeAlarm({"Rule 1: 1 point beyond 3σ", 7, "2027-01-03T10:00:01.000+00:00", 160}, 1.0); };
    const Step inControl = [](PlantTile& t) { t.TakeState("", 2.0); };
    const Step openState = [](PlantTile& t) { t.TakeState("Rule 4: 8 in a row on one side of the centre", 2.0); };
    const Step info = [](PlantTile& t) { t.TakeOther(4.0); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double now;
        TileLook look;
    };
    // Offline or 5 s without a message outranks an open alarm. The limit itself is silent: 4.999 s
    // is not, 5.0 s is, and an alarm at 1.0 seen at 6.0 is just there. A message of another kind
    // counts as a sign of life too: info at 4.0 leaves 4 s of silence at 8.0.
    const std::vector<Case> cases = {
        {"measuring", {online, measured}, 1.0, TileLook::InControl},
        {"no status yet, measuring", {measured}, 1.0, TileLook::InControl},
        {"just under 5 s of silence", {online, measured}, 4.999, TileLook::InControl},
        {"5 s of silence", {online, measured}, 5.0, TileLook::Silent},
        {"an info keeps it alive", {online, measured, info}, 8.0, TileLook::InControl},
        {"offline", {online, measured, offline}, 1.5, TileLook::Silent},
        {"online again", {offline, [](PlantTile& t) { t.TakeStatus("online", 2.0); }}, 2.5, TileLook::InControl},
        {"an alarm", {online, measured, alarm}, 1.5, TileLook::Alarm},
        {"an alarm, then in control", {online, alarm, inControl}, 2.5, TileLook::InControl},
        {"a retained open rule", {online, openState}, 2.5, TileLook::Alarm},
        {"an alarm, then offline", {online, alarm, offline}, 1.5, TileLook::Silent},
        {"an alarm, then silent", {online, alarm}, 6.0, TileLook::Silent},
    };
    for (const Case& c : cases) {
        // A new tile for each case, as the steps leave their state behind in it.
        PlantTile tile("s1");
        for (const Step& step : c.steps)
            step(tile);
        EXPECT_EQ(tile.look(c.now), c.look) << c.name;
    }
}

TEST(PlantTile, CountsEveryMeasurementAndKeepsTheLastAlarms)
{
    PlantTile tile("s1");
    // The first five values lie far outside the band. After 1,005 values the window of 1,000 holds
    // sequence numbers 6 to 1005.
    for (std::uint64_t seq = 1; seq <= 1005; ++seq)
        tile.TakeMeasurement(seq, "2027-01-03T10:00:00.000+00:00", Reply(seq <= 5 ? 200 : 120), 0.0);
    EXPECT_EQ(tile.count(), 1005);
    EXPECT_EQ(tile.lastSeq(), 1005u);
    EXPECT_EQ(tile.window().count(), 1000);
    EXPECT_EQ(tile.window().outOfBand(), 0);  // the five outliers left the window
    // Two more than are kept, so alarms 1 and 2 drop out and 3 becomes the oldest.
    for (std::uint64_t seq = 1; seq <= PlantTile::kAlarmsKept + 2; ++seq)
        tile.TakeAlarm({"Rule 2", seq, "t", 0}, 0.0);
    // The count covers alarms that have already left the list.
    EXPECT_EQ(tile.alarmCount(), static_cast<std::int64_t>(PlantTile::kAlarmsKept + 2));
    ASSERT_EQ(tile.alarms().size(), PlantTile::kAlarmsKept);
    EXPECT_EQ(tile.alarms().front().seq, 3u);
    EXPECT_EQ(tile.alarms().back().seq, PlantTile::kAlarmsKept + 2);
    // Brought again by QoS 1 after its publisher's reconnection; another rule at that seq is an alarm of its own.
    tile.TakeAlarm({"Rule 2", 5, "t", 0}, 0.0);
    // Rule and sequence number together identify an alarm. This one is still in the list, so its
    // repeat is not counted again.
    EXPECT_EQ(tile.alarmCount(), static_cast<std::int64_t>(PlantTile::kAlarmsKept + 2));
    tile.TakeAlarm({"Rule 3", 5, "t", 0}, 0.0);
    EXPECT_EQ(tile.alarmCount(), static_cast<std::int64_t>(PlantTile::kAlarmsKept + 3));
    EXPECT_EQ(tile.alarms().back().rule, "Rule 3");
}

TEST(PlantTile, OrderPutsTroubleFirstThenSilentThenInControlEachById)
{
    // Declared out of order, so that neither expected order is simply the order given.
    PlantTile quietB("b"), alarmC("c"), fineA("a"), offD("d"), alarmE("e");
    for (PlantTile* t : {&quietB, &alarmC, &fineA, &offD, &alarmE})
        t->TakeStatus("online", 10.0);
    // The tile takes the time it is handed, even one earlier than before.
    quietB.TakeStatus("online", 1.0);  // heard last 9 s before now
    alarmC.TakeAlarm({"Rule 5", 1, "t", 0}, 10.0);
    alarmE.TakeAlarm({"Rule 1", 1, "t", 0}, 10.0);
    offD.TakeStatus("offline", 10.0);
    const std::vector<const PlantTile*> tiles{&quietB, &alarmC, &fineA, &offD, &alarmE};
    // TileOrder returns indices into the list, not tiles. One-letter ids let the order be read as
    // a word.
    const auto ids = [&](TileSort sort) {
        std::string text;
        for (const std::size_t i : TileOrder(tiles, sort, 10.0))
            text += tiles[i]->sensorId();
        return text;
    };
    // Alarms c and e, then b and d, then a. A sensor that fell silent and one reported offline
    // share a rank and are sorted by id.
    EXPECT_EQ(ids(TileSort::ByState), "cebda");
    EXPECT_EQ(ids(TileSort::ById), "abcde");
}

TEST(PlantTileText, LinesSayTheStateAndShowOutsideTextPlainly)
{
    // The time is cut out of the text as written, without converting it to another zone. Text that
    // is no timestamp comes back unchanged.
    EXPECT_EQ(TimeOfDay("2027-01-03T10:42:17.123+01:00"), "10:42:17.123");
    EXPECT_EQ(TimeOfDay("garbage"), "garbage");
    // The id holds an escape character, which a terminal would obey. It must be shown as the
    // visible symbol U+241B instead.
    PlantTile tile("line\x1b[2J-7");
    tile.TakeStatus("online", 0.0);
    tile.TakeMeasurement(3, "2027-01-03T10:42:17.123+01:00", Reply(135), 0.0);
    tile.TakeMeasurement(4, "2027-01-03T10:42:17.161+01:00", Reply(121), 0.0);
    tile.TakeAlarm({"Rule 5: 6 in a row rising or falling", 4, "2027-01-03T10:42:17.161+01:00", 121}, 0.0);
    std::vector<std::string> lines = TileLines(tile, 1.0);
    // The replies 135 and 121 have mean 128 and s = sqrt(98), about 9.9. The nearer limit is 130,
    // so Cpk = 2 / 29.7, shown as 0.07. Just 135 is out of band, hence 1 of 2.
    const std::vector<std::string> expected{"line\u241b[2J-7",
                                            "online",
                                            "Mvalue 121 at 10:42:17.161",
                                            "band 120 ± 10 (110 to 130)",
                                            "out of band 1 of 2 (50.0 %)",
                                            "Cpk 0.07",
                                            "Rule 5: 6 in a row rising or falling",
                                            "last alarm 10:42:17.161 (1 in all)"};
    EXPECT_EQ(lines, expected);
    tile.TakeState("", 2.0);
    EXPECT_EQ(TileLines(tile, 2.5)[6], "in control");
    // Last heard at 2.0, so 7.7 s of silence, with the fraction dropped.
    EXPECT_EQ(TileLines(tile, 9.7)[1], "silent for 7 s");
    tile.TakeStatus("offline", 10.0);
    EXPECT_EQ(TileLines(tile, 10.0)[1], "offline");
    const std::vector<std::string> details = TileDetailLines(tile, 10.0);
    // The details still list the alarm after its rule was closed.
    EXPECT_EQ(details.back(), "  10:42:17.161 Rule 5: 6 in a row rising or falling (seq 4, value 121)");
}

}  // namespace
}  // namespace tarnov
