// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/wall_time.h"
#include "publish/mqtt_messages.h"
#include "publish/plant_intake.h"

namespace tarnov {
namespace {

MqttSubscriber::Message Message(const std::string& id, const std::string& kind, const std::string& payload)
{
    return {{id, kind}, payload, false};
}

std::string Measurement(std::uint64_t seq, std::uint16_t mvalue)
{
    MeasurementValues m;
    m.Mvalue = mvalue;
    m.tVal = 120;
    m.tol = 10;
    return MeasurementMessage(seq, WallTime{}, m);
}

TEST(PlantIntake, ATileForEachSensorCountingEachMeasurementOnce)
{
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
    };
    for (const auto& message : messages)
        intake.Take(message, 1.0);
    ASSERT_EQ(intake.tiles().size(), 2u);
    const PlantTile* a = intake.Find("a");
    const PlantTile* b = intake.Find("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count(), 2);
    EXPECT_EQ(a->last()->Mvalue, 119);
    EXPECT_EQ(a->online(), true);
    EXPECT_EQ(b->count(), 1);
    EXPECT_EQ(b->window().outOfBand(), 1);
    EXPECT_EQ(b->online(), false);
    EXPECT_EQ(intake.Find("c"), nullptr);
    EXPECT_EQ(intake.unreadable(), 1u);
}

}  // namespace
}  // namespace tarnov
