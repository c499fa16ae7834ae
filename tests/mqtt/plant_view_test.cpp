// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Plant view against a real Mosquitto broker: publishers of the
// program's own messages, one tile each with every measurement counted,
// amber on an alarm, grey once a killed publisher's last will says offline,
// sorted by state or id, details by mouse and by keys. No serial port.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/plant_details_dialog.h"
#include "app/plant_tile_delegate.h"
#include "app/plant_tile_model.h"
#include "app/plant_view_window.h"
#include "mqtt/raw_publisher.h"
#include "mqtt/running_program.h"
#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"
#include "publish/mqtt_publisher.h"
#include "publish/subscriber_thread.h"
#include "support/mosquitto_broker.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kPublished = 300;

PublishSettings Settings(const std::string& url, const std::string& id)
{
    PublishSettings settings;
    settings.url = url;
    settings.sensorId = id;
    return settings;
}

// A publisher of this program's own, in this process.
std::unique_ptr<MqttPublisher> Publisher(const std::string& url, const std::string& id)
{
    std::string error;
    auto config = ResolvePublishSettings(Settings(url, id), "", error);
    EXPECT_TRUE(config) << error;
    return std::make_unique<MqttPublisher>(*config, InfoMessage(id, ExportDescription{}));
}

void PublishMeasurements(MqttPublisher& publisher, int count, std::uint16_t mvalue)
{
    MeasurementValues m;
    m.tVal = 120;
    m.tol = 10;
    for (int i = 0; i < count; ++i) {
        m.Mvalue = static_cast<std::uint16_t>(mvalue + i % 3);
        publisher.Publish(WallTime{1767225600000 + i, 0}, m);
    }
}

QColor Colour(TileLook look)
{
    return TileColour(static_cast<int>(look));
}

// Rule 5 broken by line-b's measurement 300, as its control chart would publish it.
std::string RisingAlarm()
{
    Violation v;
    v.rule = RunRule::SixTrending;
    v.completedBy = {300, WallTime{1767430937123, 0}, 135};
    v.limits = {133.0, 1.2};
    v.points = {295, 296, 297, 298, 299, 300};
    return AlarmMessage(v);
}

class PlantViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        broker_.Start();
        url_ = broker_.url("plant/hall-1");
        // A clock that stands still: no tile falls silent while the test runs
        // (silence is the tile model's table's to test).
        window_ = std::make_unique<PlantViewWindow>(nullptr, Settings(url_, ""), [] { return 100.0; });
        window_->show();
        ASSERT_TRUE(ProcessEventsUntil([this] { return State().startsWith("Subscribed to plant/hall-1/+/+"); }, 30))
            << State().toStdString();
    }

    QString State() { return window_->findChild<QLabel*>("plantState")->text(); }
    QListView& tiles() { return window_->tiles(); }
    const PlantTileModel& model() { return window_->model(); }

    const PlantTile* Tile(const std::string& id) { return model().intake().Find(id); }
    std::int64_t Count(const std::string& id) { return Tile(id) ? Tile(id)->count() : -1; }

    std::vector<std::string> Ids()
    {
        std::vector<std::string> ids;
        for (int row = 0; row < model().rowCount(); ++row)
            ids.push_back(model().index(row).data(PlantTileModel::SensorIdRole).toString().toStdString());
        return ids;
    }

    // The colour painted in the middle of a sensor's tile, as the screen shows it.
    QColor Painted(const std::string& id)
    {
        for (int row = 0; row < model().rowCount(); ++row) {
            const QModelIndex index = model().index(row);
            if (index.data(PlantTileModel::SensorIdRole).toString().toStdString() != id)
                continue;
            const QRect rect = tiles().visualRect(index);
            return tiles().viewport()->grab().toImage().pixelColor(rect.right() - 8, rect.bottom() - 8);
        }
        return {};
    }

    MosquittoBroker broker_;
    std::string url_;
    std::unique_ptr<PlantViewWindow> window_;
};

TEST_F(PlantViewTest, CountsEveryMeasurementAndShowsAlarmsOfflineAndTheOrderOfTrouble)
{
    auto lineA = Publisher(url_, "line-a");
    auto lineB = Publisher(url_, "line-b");
    PublishMeasurements(*lineA, kPublished, 118);
    PublishMeasurements(*lineB, kPublished, 133);  // every value above the band
    const QTemporaryDir dir;
    SimulatedSensor sensor({}, sim::LineOptions{});  // at the line's pace, as a sensor measures
    RunningProgram lineC(QStringLiteral(TARNOVCTL_PATH),
                         {"measure", "--port", QString::fromStdString(sensor.device()), "--count", "0", "--mqtt",
                          QString::fromStdString(url_), "--sensor-id", "line-c", "--csv", dir.filePath("line-c.csv")});
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return Count("line-a") == kPublished && Count("line-b") == kPublished && Count("line-c") > 0; }, 60))
        << Count("line-a") << " " << Count("line-b") << " " << Count("line-c") << lineC.Err();
    EXPECT_EQ(lineA->CurrentStatus().delivered, static_cast<std::uint64_t>(kPublished));
    EXPECT_EQ(Tile("line-b")->window().outOfBand(), kPublished);
    EXPECT_EQ(Tile("line-a")->window().outOfBand(), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"line-a", "line-b", "line-c"})) << "all in control: by id";
    EXPECT_EQ(Painted("line-a"), Colour(TileLook::InControl));

    // An alarm turns its tile amber and puts it first.
    std::string error;
    const MqttAddress address = *ParseMqttUrl(url_, error);
    RawPublisher plant(broker_);
    plant.Publish(AlarmTopic(address, "line-b"), RisingAlarm());
    plant.Publish(StateTopic(address, "line-b"), StateMessage(RunRule::SixTrending));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Painted("line-b") == Colour(TileLook::Alarm); }, 30));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"line-b", "line-a", "line-c"}));

    // Killed, its connection drops unannounced: the broker sends its last will.
    ASSERT_TRUE(lineC.Running()) << lineC.Err();
    lineC.Signal(SIGKILL);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Tile("line-c")->online() == false; }, 30));
    ProcessEventsUntil([&] { return Painted("line-c") == Colour(TileLook::Silent); }, 5);
    EXPECT_EQ(Painted("line-c"), Colour(TileLook::Silent));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"line-b", "line-c", "line-a"})) << "alarm, offline, in control";

    // Sorted by id, chosen from the ring by keys.
    auto* sort = window_->findChild<QComboBox*>("plantSort");
    sort->setFocus();
    QTest::keyClick(sort, Qt::Key_Down);
    EXPECT_EQ(sort->currentText(), "by id");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"line-a", "line-b", "line-c"}));

    // A tile read out: the accessible name says what the tile shows.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tiles());
    ASSERT_NE(list, nullptr);
    bool spoken = false;
    for (int i = 0; i < list->childCount(); ++i)
        spoken = spoken || list->child(i)->text(QAccessible::Name).startsWith("line-c, offline, Mvalue ");
    EXPECT_TRUE(spoken);

    // Details by a click, and by Enter on the tile that has the focus.
    const QModelIndex second = model().index(1);
    QTest::mouseClick(tiles().viewport(), Qt::LeftButton, {}, tiles().visualRect(second).center());
    ASSERT_NE(window_->details(), nullptr);
    EXPECT_TRUE(window_->details()->isVisible());
    EXPECT_EQ(window_->details()->sensorId(), "line-b");
    const QString details = window_->details()->text();
    EXPECT_TRUE(details.contains("measurements received: 300, last seq 300")) << details.toStdString();
    EXPECT_TRUE(details.contains("Rule 5: 6 in a row rising or falling (seq 300, value 135)")) << details.toStdString();
    tiles().setFocus();
    QTest::keyClick(&tiles(), Qt::Key_End);
    QTest::keyClick(&tiles(), Qt::Key_Return);
    EXPECT_EQ(window_->details()->sensorId(), "line-c");

    // In control again: white, and the rule gone from the tile.
    plant.Publish(StateTopic(address, "line-b"), kInControl);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Painted("line-b") == Colour(TileLook::InControl); }, 30));
    EXPECT_TRUE(Tile("line-b")->inControl());

    EXPECT_EQ(Count("line-a"), kPublished) << "nothing counted twice";
    EXPECT_EQ(Count("line-b"), kPublished);
}

TEST_F(PlantViewTest, AFloodOfMadeUpIdsStopsAtTheBoundOfTilesAndTheViewSaysSo)
{
    RawPublisher stranger(broker_);
    const auto topic = [](std::size_t i) { return "plant/hall-1/made-up-" + std::to_string(i) + "/status"; };
    for (std::size_t i = 0; i < PlantIntake::kMostTiles; ++i)
        stranger.Publish(topic(i), "online");
    ASSERT_TRUE(ProcessEventsUntil([this] { return model().rowCount() == int(PlantIntake::kMostTiles); }, 60));
    EXPECT_FALSE(State().contains("no new tiles")) << State().toStdString();

    stranger.Publish(topic(PlantIntake::kMostTiles), "online");
    ASSERT_TRUE(ProcessEventsUntil([this] { return State().contains("no new tiles"); }, 30)) << State().toStdString();
    EXPECT_EQ(State().toStdString(), "Subscribed to plant/hall-1/+/+: 1000 sensors, 0 with an alarm, 0 offline or "
                                     "silent; no new tiles past 1000 sensors");
    EXPECT_EQ(model().rowCount(), int(PlantIntake::kMostTiles));
}

TEST_F(PlantViewTest, AMessageFarLargerThanAnyOfOursIsLeftOutAndSaid)
{
    RawPublisher stranger(broker_);
    MeasurementValues m;
    m.Mvalue = 512;
    std::string huge = MeasurementMessage(1, WallTime{}, m);
    huge.insert(1, "\"padding\":\"" + std::string(SubscriberThread::kLargestPayload, 'x') + "\",");
    ASSERT_TRUE(ParseMeasurementMessage(huge)) << "a measurement still, only too large";
    stranger.Publish("plant/hall-1/huge/measurement", huge);
    stranger.Publish("plant/hall-1/normal/measurement", MeasurementMessage(1, WallTime{}, m));
    ASSERT_TRUE(ProcessEventsUntil([this] { return Tile("normal") != nullptr; }, 30));
    EXPECT_EQ(Tile("huge"), nullptr) << "it came before the normal one, on the same connection";
    ASSERT_TRUE(ProcessEventsUntil([this] { return State().contains("left out"); }, 5)) << State().toStdString();
    EXPECT_TRUE(State().endsWith("; messages over 64 KiB left out: 1")) << State().toStdString();
}

}  // namespace
}  // namespace tarnov::testing
