// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Plant view from the panel's keys on a PC with no sensor: the
// port could not be opened and publishing is off, and the window still shows
// what the broker of the publishing settings carries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/plant_tile_model.h"
#include "app/plant_view_window.h"
#include "app/program_publishing.h"
#include "mqtt/raw_publisher.h"
#include "program_fixture.h"
#include "publish/mqtt_messages.h"

namespace tarnov::testing {
namespace {

using PlantViewMenu = ProgramTest;

TEST_F(PlantViewMenu, OpensOnTheKeysWithNoSensorAndShowsTheSettingsBroker)
{
    MosquittoBroker broker;
    broker.Start();
    Start({"/dev/does-not-exist-tarnov"});
    ASSERT_EQ(p().main().TEXTStatus->text(), "Cannot open port");
    PublishSettings settings;
    settings.url = broker.url("site-7");
    p().publishing->Apply(settings, false);

    p().panel->activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([this] { return QApplication::activeWindow() == p().panel.get(); }, 10.0));
    QWidget* focus = p().panel->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : p().panel.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    PlantViewWindow* window = FindPlantViewWindow(*p().panel);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    // A publisher elsewhere on the plant: its message comes in once the window has subscribed.
    RawPublisher elsewhere(broker);
    MeasurementValues m;
    m.Mvalue = 512;
    const auto tile = [window] { return window->model().intake().Find("remote-1"); };
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            elsewhere.Publish("site-7/remote-1/measurement", MeasurementMessage(1, WallTime{}, m));
            return tile() != nullptr;
        },
        30));
    EXPECT_EQ(tile()->last()->Mvalue, 512);
    EXPECT_EQ(window->model().rowCount(), 1);
}

// The window's own hint, followed: it opened with no broker, one is set in
// Tools > Publish measurements, and the keys open the view on it.
TEST_F(PlantViewMenu, OpenedAgainAfterTheBrokerWasSetItSubscribesToIt)
{
    MosquittoBroker broker;
    broker.Start();
    Start({"/dev/does-not-exist-tarnov"});
    p().publishing->Apply(PublishSettings{}, false);  // none remembered from an earlier run
    const auto pressKeys = [this] {
        p().panel->activateWindow();
        EXPECT_TRUE(ProcessEventsUntil([this] { return QApplication::activeWindow() == p().panel.get(); }, 10.0));
        QWidget* focus = p().panel->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : p().panel.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        return FindPlantViewWindow(*p().panel);
    };
    const auto state = [](PlantViewWindow* window) { return window->findChild<QLabel*>("plantState")->text(); };
    PlantViewWindow* window = pressKeys();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(state(window), "No broker to subscribe to: set one in Tools > Publish measurements.");

    PublishSettings settings;
    settings.url = broker.url("site-7");
    p().publishing->Apply(settings, false);
    window = pressKeys();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ProcessEventsUntil([&] { return state(window).startsWith("Subscribed to site-7/+/+"); }, 30))
        << state(window).toStdString();
    EXPECT_EQ(window, pressKeys()) << "the same broker: the same window, its tiles kept";
}

}  // namespace
}  // namespace tarnov::testing
