// SPDX-License-Identifier: GPL-3.0-or-later
// The plant view's window on its own, without a broker that answers: what
// it does when the broker of the settings can no longer be used.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/plant_view_window.h"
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

}  // namespace
}  // namespace tarnov::testing
