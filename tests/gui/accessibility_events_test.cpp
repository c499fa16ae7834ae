// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, and when: nothing while the program idles
// (the lamps are renewed on timers), one event a real change, and the
// graphs' descriptions renewed while a live mode runs, about once a second
// rather than with every reply.
#include <gtest/gtest.h>

#include <QAccessible>

#include <chrono>
#include <limits>
#include <string>

#include "accessibility_events.h"
#include "app/link_indicator.h"
#include "live_line.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

using ScreenReaderEvents = ProgramTest;

std::string Describe(const std::vector<AccessibilityEvent>& events)
{
    std::string text;
    for (const AccessibilityEvent& e : events)
        text += (e.object != nullptr ? e.object->objectName().toStdString() : "?") + " 0x" +
                QString::number(e.type, 16).toStdString() + "; ";
    return text;
}

TEST_F(ScreenReaderEvents, AnIdleProgramTellsNothingAndEachRealChangeOnce)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    p().linkIndicator->SetIdleTime(100ms);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m.LEDLink->text() == "Idle"; }));
    auto* publish = p().panel->findChild<platform::StatusLamp*>("LEDPublish");
    ASSERT_NE(publish, nullptr);
    ASSERT_EQ(publish->text(), "MQTT: off");

    AccessibilityEvents events;
    ProcessEventsUntil([] { return false; }, 3.0);  // the publishing lamp is renewed twelve times meanwhile
    EXPECT_TRUE(events.all().empty()) << Describe(events.all());

    Click(m.BTNGet);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m.LEDLink->text() == "Idle"; }));
    ProcessEventsUntil([] { return false; }, 0.5);
    EXPECT_EQ(events.Count(m.LEDLink, QAccessible::NameChanged), 2) << "Answering, then Idle again";
    EXPECT_EQ(events.Count(publish), 0) << Describe(events.all());
}

}  // namespace
}  // namespace tarnov::testing
