// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/wall_time.h"
#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"
#include "publish/plant_intake.h"

namespace tarnov {
namespace {

// Feeds MQTT messages to a PlantIntake and checks which of them make a tile, update one, or are
// counted as unreadable or refused. The helpers build payloads with the publisher's own message
// functions, so both ends of the format are tested together. Tiles appear with the first usable
// message of a sensor and are found by id; Take returns the tile's index, or nothing when the
// message was not taken.
MqttSubscriber::Message Message(const std::string& id, const std::string& kind, const std::string& payload)
{
    return {{id, kind}, payload, false};
}

// The band is 120 ± 10, that is 110 to 130, so a value of 118 lies inside and 140 outside.
std::string Measurement(std::uint64_t seq, std::uint16_t mvalue)
{
    MeasurementValues m;
    m.Mvalue = mvalue;
    m.tVal = 120;
    m.tol = 10;
    return MeasurementMessage(seq, WallTime{}, m);
}

std::string Alarm(RunRule rule, std::uint64_t seq, double value)
{
    Violation v;
    v.rule = rule;
    // The time is in milliseconds since 1970 with no offset from UTC; the test below expects it as
    // 2026-01-03T09:02:17.123+00:00.
    v.completedBy = {seq, WallTime{1767430937123, 0}, value};
    v.limits = {120.0, 2.0};
    v.points = {seq};
    return AlarmMessage(v);
}

TEST(PlantIntake, ATileForEachSensorCountingEachMeasurementOnce)
{
    // The two sensors' messages are interleaved and share sequence numbers, so state leaking from
    // one tile to the other would show in the counts.
    PlantIntake intake;
    const std::vector<MqttSubscriber::Message> messages = {
        Message("a", "status", "online"),
        Message("a", "measurement", Measurement(1, 118)),
        Message("b", "measurement", Measurement(1, 140)),
        Message("a", "measurement", Measurement(2, 119)),
        Message("a", "measurement", Measurement(2, 119)),  // QoS 1 again
        Message("a", "measurement", "{\"seq\":3}"),         // no measurement
        Message("c", "set", "anything"),                    // no kind of ours: no tile
        Message("b", "status", "offline"),
        Message("b", "alarm", Alarm(RunRule::SixTrending, 1, 140)),
        Message("a", "alarm", Alarm(RunRule::Stuck, 2, 119)),
        Message("a", "state", kInControl),
        Message("a", "alarm", "{\"rule\":7}"),     // no alarm
        Message("b", "state", "Rule 9: unknown"),  // no state
    };
    for (const auto& message : messages)
        intake.Take(message, 1.0);
    // Just a and b: the message of an unknown kind made no tile for c.
    ASSERT_EQ(intake.tiles().size(), 2u);
    const PlantTile* a = intake.Find("a");
    const PlantTile* b = intake.Find("b");
    // Stops the test here if a tile is missing, as the lines below dereference both pointers.
    ASSERT_TRUE(a && b);
    // Sequence numbers 1 and 2. The repeated 2 is skipped, and the payload with nothing but a seq
    // is not a measurement.
    EXPECT_EQ(a->count(), 2);
    EXPECT_EQ(a->last()->Mvalue, 119);
    EXPECT_EQ(a->online(), true);
    EXPECT_EQ(b->count(), 1);
    EXPECT_EQ(b->window().outOfBand(), 1);
    EXPECT_EQ(b->online(), false);
    EXPECT_EQ(intake.Find("c"), nullptr);
    // The broken measurement, alarm and state. The message of an unknown kind is not among them.
    EXPECT_EQ(intake.unreadable(), 3u);
    EXPECT_TRUE(a->inControl()) << "the state closed the rule its alarm opened";
    // Closing the rule does not remove its alarm from the list.
    ASSERT_EQ(a->alarms().size(), 1u);
    // The unreadable state that came after the alarm must leave the open rule as it was.
    EXPECT_EQ(b->openRule(), "Rule 5: 6 in a row rising or falling");
    ASSERT_EQ(b->alarms().size(), 1u);
    EXPECT_EQ(b->alarms().back().time, "2026-01-03T09:02:17.123+00:00");
    EXPECT_EQ(b->alarms().back().value, 140.0);
}

TEST(PlantIntake, AMessageThatIsNotWhatItsTopicSaysMakesNoTile)
{
    // Such a tile would have nothing to show, and would say its sensor silent since the clock began.
    PlantIntake intake;
    const std::vector<MqttSubscriber::Message> unreadable = {
        Message("x", "measurement", "{\"seq\":3}"),
        Message("x", "alarm", "{\"rule\":7}"),
        Message("x", "state", "Rule 9: unknown"),
    };
    for (const auto& message : unreadable)
        EXPECT_EQ(intake.Take(message, 1.0), std::nullopt) << message.topic.kind;
    EXPECT_TRUE(intake.tiles().empty());
    EXPECT_EQ(intake.unreadable(), 3u);
    // The first readable message makes the tile, at index 0: the three before it used up no place.
    EXPECT_EQ(intake.Take(Message("x", "status", "online"), 1.0), std::optional<std::size_t>(0));
}

TEST(PlantIntake, StopsMakingTilesAtItsBoundAndGoesOnFeedingThoseItHas)
{
    // A hostile publisher under the prefix, one made-up id after another.
    PlantIntake intake;
    // Reaching the bound is still allowed; the next new id is the first to be refused.
    for (std::size_t i = 0; i < PlantIntake::kMostTiles; ++i)
        ASSERT_TRUE(intake.Take(Message("id-" + std::to_string(i), "status", "online"), 1.0));
    EXPECT_EQ(intake.refused(), 0u);
    // One message of each kind, since a tile could be made on the way through any of them.
    const std::vector<MqttSubscriber::Message> strangers = {
        Message("one-more", "status", "online"),
        Message("one-more", "measurement", Measurement(1, 118)),
        Message("one-more", "alarm", Alarm(RunRule::Stuck, 1, 118)),
        Message("one-more", "state", kInControl),
        Message("one-more", "info", "{}"),
    };
    for (const auto& message : strangers)
        EXPECT_EQ(intake.Take(message, 2.0), std::nullopt) << message.topic.kind;
    EXPECT_EQ(intake.tiles().size(), PlantIntake::kMostTiles);
    EXPECT_EQ(intake.Find("one-more"), nullptr);
    // Counts refused messages, not sensors: one id sent five messages, so the count is five.
    EXPECT_EQ(intake.refused(), strangers.size());
    // The eighth sensor made is still at index 7 and still fed, although the intake is full.
    EXPECT_EQ(intake.Take(Message("id-7", "measurement", Measurement(1, 118)), 2.0), std::optional<std::size_t>(7));
    // Its earlier status message did not count as a measurement.
    EXPECT_EQ(intake.Find("id-7")->count(), 1);
}

}  // namespace
}  // namespace tarnov
