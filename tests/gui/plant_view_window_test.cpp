// SPDX-License-Identifier: GPL-3.0-or-later
// The plant view's window and details on their own, without a broker that
// answers: a broker that can no longer be used, and a sensor id as it came.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/plant_details_dialog.h"
#include "app/plant_tile_model.h"
#include "app/plant_view_window.h"
#include "publish/mqtt_messages.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {
namespace {

TEST(PlantViewWindow, SubscribingAgainToABrokerThatCannotBeUsedAnyMoreSaysWhyAndStaysOpen)
{
    const QTemporaryDir dir;
    const QString caFile = dir.filePath("plant-ca.pem");
    QFile file(caFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n");
    file.close();
    PublishSettings settings;
    settings.url = "mqtts://127.0.0.1:1/plant";  // nobody listens: the subscriber only tries
    settings.caFile = caFile.toStdString();
    PlantViewWindow window(nullptr, settings, [] { return 100.0; });
    window.show();
    auto* state = window.findChild<QLabel*>("plantState");
    ASSERT_TRUE(state->text().startsWith("Subscribing to plant/+/+")) << state->text().toStdString();

    // The CA file went away (a certificate renewed, a share unmounted): the
    // library refuses the next subscriber before it starts.
    ASSERT_TRUE(QFile::remove(caFile));
    QTest::mouseClick(window.findChild<QPushButton*>("plantSubscribe"), Qt::LeftButton);
    const QString refusal = state->text();
    EXPECT_FALSE(refusal.startsWith("Subscribing")) << refusal.toStdString();
    // The window's rhythm of taking messages runs on, with no subscriber to take from.
    QTest::qWait(3 * kPlantViewTakeMilliseconds);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(state->text(), refusal) << "the reason stays in sight";
}

TEST(PlantViewWindow, APrefixThatCannotBeSubscribedToStaysSaidWhileTheOldSubscriptionGoesOn)
{
    PublishSettings settings;
    settings.url = "mqtt://127.0.0.1:1/plant";
    PlantViewWindow window(nullptr, settings, [] { return 100.0; });
    window.show();
    auto* prefix = window.findChild<QLineEdit*>("plantPrefix");
    auto* state = window.findChild<QLabel*>("plantState");
    prefix->setFocus();
    prefix->selectAll();
    QTest::keyClicks(prefix, "hall#1");
    QTest::keyClick(prefix, Qt::Key_Return);
    const QString refusal = "the topic prefix \"hall#1\" may hold no '+', '#', '?' or control characters";
    EXPECT_EQ(state->text(), refusal);
    QTest::qWait(3 * kPlantViewTakeMilliseconds);  // the state told again by the rhythm of taking
    EXPECT_TRUE(state->text().startsWith("Subscribing to plant/+/+")) << state->text().toStdString();
    EXPECT_TRUE(state->text().endsWith("\n" + refusal)) << state->text().toStdString();

    prefix->selectAll();
    QTest::keyClicks(prefix, "hall-1");
    QTest::keyClick(prefix, Qt::Key_Return);
    EXPECT_EQ(state->text(), "Subscribing to hall-1/+/+…");
}

// An id is whatever a publisher put in its topic.
TEST(PlantViewWindow, TheDetailsTitleShowsTheSensorIdAsItIs)
{
    PlantTileModel model;
    const std::string id = "cell[*]7 <b>north</b>";
    MeasurementValues m;
    model.Take({{{id, "measurement"}, MeasurementMessage(1, WallTime{}, m), false}}, 1.0);
    PlantDetailsDialog details(nullptr, model);
    details.ShowSensor(id, 1.0);
    ASSERT_NE(details.windowHandle(), nullptr);
    EXPECT_EQ(details.windowHandle()->title().toStdString(), "Plant view, " + id);
    EXPECT_TRUE(details.text().startsWith(QString::fromStdString(id + "\n")));
}

}  // namespace
}  // namespace tarnov::testing
