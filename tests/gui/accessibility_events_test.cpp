// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, and when: nothing while the program idles
// (the lamps are renewed on timers), one event a real change, and the
// graphs' descriptions renewed while a live mode runs, about once a second
// rather than with every reply.
#include <gtest/gtest.h>

#include <QAccessible>

#include <atomic>
#include <chrono>
#include <memory>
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
    ProcessEventsUntil([] { return false; }, 5.0);  // the publishing lamp is renewed twenty times meanwhile
    EXPECT_TRUE(events.all().empty()) << Describe(events.all());

    Click(m.BTNGet);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m.LEDLink->text() == "Idle"; }));
    ProcessEventsUntil([] { return false; }, 0.5);
    EXPECT_EQ(events.Count(m.LEDLink, QAccessible::NameChanged), 2) << "Answering, then Idle again";
    EXPECT_EQ(events.Count(publish), 0) << Describe(events.all());
}

// Each measured value and each video line's first sample differ from the
// last, so that every renewal of a description is a change a screen reader
// is told of.
void VaryEveryAnswer(SimulatedSensor& sensor)
{
    auto count = std::make_shared<std::atomic<int>>(0);
    sensor.server().SetAnswerHook([count](const Frame& request, std::vector<std::uint8_t> answer) {
        const auto n = static_cast<std::uint16_t>(++*count % 1000);
        const auto put = [&answer](std::size_t at, std::uint16_t word) {
            answer[at] = static_cast<std::uint8_t>(word >> 8);
            answer[at + 1] = static_cast<std::uint8_t>(word & 0xFF);
        };
        if (FrameCommand(request) == cmd::Measurement)
            put(4 + 2 * 2, n);  // Mvalue
        else if (FrameCommand(request) == cmd::Data256OrReset && answer.size() == 2 * kVideoSamples)
            put(0, static_cast<std::uint16_t>(1000 + n));  // the line's highest sample
        return answer;
    });
}

class LiveDescriptionEvents : public ProgramTest, public ::testing::WithParamInterface<Live> {};

TEST_P(LiveDescriptionEvents, TheGraphsAreDescribedAnewAboutOnceASecondWhileTheLiveModeRuns)
{
    const bool run = GetParam() == Live::Run;
    SimulatedSensor sensor(Board(run ? 100 : 2));
    Start({sensor.device()});
    VaryEveryAnswer(sensor);
    auto& m = p().main();
    QWidget* liveGraph = run ? static_cast<QWidget*>(m.STRIPRaw) : static_cast<QWidget*>(m.GRAPHVideo);
    const auto described = [](QWidget* graph) {
        return QAccessible::queryAccessibleInterface(graph)->text(QAccessible::Description);
    };

    constexpr double kRunFor = 3.2;  // seconds: a renewal at the start, then at most one a second
    AccessibilityEvents events;
    int barChanges = 0;
    int liveChanges = 0;
    QString liveWhileRunning;
    const double start = platform::Timer();
    WhenReady([start] { return platform::Timer() - start >= kRunFor; },
              [&] {
                  barChanges = events.Count(m.GRAPHBar, QAccessible::DescriptionChanged);
                  liveChanges = events.Count(liveGraph, QAccessible::DescriptionChanged);
                  liveWhileRunning = described(liveGraph);
                  p().stop_flag = 1;
              },
              p().panel.get());
    Click(run ? m.BTNRun : m.BTNVideo);

    EXPECT_GE(MeasurementsOf(sensor), 10);
    for (const int changes : {barChanges, liveChanges}) {
        EXPECT_GE(changes, 2) << "renewed while running, not only at the end";
        EXPECT_LE(changes, 4) << "never more than once a second";
    }
    EXPECT_FALSE(liveWhileRunning.startsWith("No ")) << liveWhileRunning.toStdString();
    EXPECT_LE(events.Count(m.GRAPHBar, QAccessible::DescriptionChanged), barChanges + 1) << "and once at the end";
    const MeasurementValues& last = p().measurement;
    EXPECT_TRUE(described(m.GRAPHBar).contains(QString("measured value %1").arg(last.Mvalue)))
        << "at the end it tells the last measurement: " << described(m.GRAPHBar).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, LiveDescriptionEvents, ::testing::Values(Live::Run, Live::Video),
                         [](const auto& info) { return std::string(info.param == Live::Run ? "run" : "video"); });

}  // namespace
}  // namespace tarnov::testing
