// SPDX-License-Identifier: GPL-3.0-or-later
// The link lamp beside the port ring follows the exchanges: green while the
// sensor answers, yellow once it is idle, red after a time-out or a port
// error; its tooltip tells the last error and the time-outs since the port
// was opened. It sends nothing of its own.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

#include "app/link_indicator.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"
#include "sim/faults.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

// The colour a person would name.
std::string ColourName(const QColor& colour)
{
    if (!colour.isValid())
        return "off";
    const int hue = colour.hsvHue();
    if (colour.hsvSaturation() < 80 || hue < 0)
        return "grey";
    if (hue < 20 || hue > 340)
        return "red";
    if (hue < 70)
        return "yellow";
    if (hue < 170)
        return "green";
    return "other";
}

// Silence for the given commands (every command when empty).
sim::Faults Silence(std::vector<std::uint16_t> commands = {})
{
    sim::Faults f;
    f.commands = std::move(commands);
    f.silentAfter = 0;
    return f;
}

class LinkLamp : public ProgramTest {
protected:
    LinkLamp() { replyLimit = kShortLimit; }

    static constexpr double kShortLimit = 0.3;  // what the lamp shows does not depend on how long a wait is

    platform::StatusLamp& lamp() { return *p().main().LEDLink; }

    // The colour and the word, e.g. "green Answering".
    std::string Shown() { return ColourName(lamp().colour()) + " " + lamp().text().toStdString(); }

    std::string Tip() { return lamp().toolTip().toStdString(); }

    void ExpectExplained(const std::string& lastError, int timeouts)
    {
        EXPECT_NE(Tip().find("Last error: " + lastError), std::string::npos) << Tip();
        EXPECT_NE(Tip().find("Time-outs since the port was opened: " + std::to_string(timeouts)), std::string::npos)
            << Tip();
        EXPECT_EQ(lamp().accessibleDescription(), lamp().toolTip());
    }

    // Picks the port in use again, as the user does in the ring.
    void PickPortAgain()
    {
        auto* ring = p().main().DropDCom;
        emit ring->activated(ring->currentIndex());
    }
};

TEST_F(LinkLamp, GreenWhileAnsweredYellowWhenIdleAndItSendsNothing)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    EXPECT_EQ(Shown(), "green Answering");
    ExpectExplained("none", 0);
    const std::vector<std::uint16_t> startUp{5, 10, 2, 7};
    EXPECT_EQ(sensor.commands(), startUp);

    p().linkIndicator->SetIdleTime(50ms);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Shown() == "yellow Idle"; }));
    ProcessEventsUntil([] { return false; }, 0.2);
    EXPECT_EQ(sensor.commands(), startUp) << "nothing goes on the line while idle";

    Click(p().main().BTNGet);
    EXPECT_EQ(Shown(), "green Answering");
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7, 2}));
}

// Every wait that gives up on an open port reports it, with the text it shows.
TEST_F(LinkLamp, EveryWaitThatTimesOutTurnsItRedWithItsText)
{
    struct Case {
        const char* name;
        std::uint16_t pcbtype;
        std::vector<std::uint16_t> silent;  // commands left unanswered
        bool fromStart;                      // silent already during start-up
        std::function<void(Program&)> act;
        std::string lastError;
    };
    const auto stopSoon = [](Program& p) {
        // Within the first block's wait, which still runs out: one time-out.
        QTimer::singleShot(static_cast<int>(kShortLimit * 1000 / 3), p.panel.get(),
                           [&p] { QTest::mousePress(p.main().BTNStop, Qt::LeftButton); });
    };
    const std::vector<Case> cases{
        {"GET", 100, {}, false, [](Program& p) { Click(p.main().BTNGet); }, "Timeout-RS-232..."},
        {"run mode", 100, {cmd::Measurement}, false, [](Program& p) { Click(p.main().BTNRun); },
         "Timeout RS232-Line!"},
        {"video line block", 2, {cmd::Data256OrReset}, false,
         [stopSoon](Program& p) {
             stopSoon(p);
             Click(p.main().BTNVideo);
         },
         "Timeout-RS-232 while reading 256 data-words!"},
        {"firmware text", 100, {cmd::FirmwareText}, true, [](Program&) {}, "Timeout - reading firmware info!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SensorConfig config;
        config.pcbtype = c.pcbtype;
        SimulatedSensor sensor(config);
        if (c.fromStart)
            sensor.server().SetFaults(Silence(c.silent));
        Start({sensor.device()});
        sensor.server().SetFaults(Silence(c.silent));
        c.act(p());
        EXPECT_EQ(Shown(), "red No answer");
        ExpectExplained(c.lastError, 1);
        TearDown();
    }
}

TEST_F(LinkLamp, CountsTimeOutsStaysRedWhileIdleAndRestartsTheCountWhenThePortIsPicked)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // An idle wait still running when the time-out comes must not turn red into yellow.
    p().linkIndicator->SetIdleTime(std::chrono::milliseconds(static_cast<int>(kShortLimit * 1000)) + 300ms);
    sensor.server().SetFaults(Silence());

    Click(p().main().BTNGet);
    EXPECT_EQ(Shown(), "red No answer");
    ExpectExplained("Timeout-RS-232...", 1);
    ProcessEventsUntil([] { return false; }, 0.6);
    EXPECT_EQ(Shown(), "red No answer");

    Click(p().main().BTNGet);
    ExpectExplained("Timeout-RS-232...", 2);

    PickPortAgain();  // opened anew: the line check's time-out is the first of this port
    EXPECT_EQ(Shown(), "red No answer");
    ExpectExplained("Timeout-RS-232...", 1);

    sensor.server().SetFaults({});
    Click(p().main().BTNGet);
    EXPECT_EQ(Shown(), "green Answering");
    ExpectExplained("Timeout-RS-232...", 1);  // an answer clears neither
}

// Another port picked while a GET waits on a silent sensor and a reset
// waits behind it: the old port's actions are called off and tell nothing,
// the new port's set-up is what the status line and the lamp show.
TEST_F(LinkLamp, APortPickedWhileAnActionWaitsShowsTheNewPortsSetUpOnly)
{
    SimulatedSensor first;
    SimulatedSensor second;
    Start({first.device(), second.device()});
    first.server().SetFaults(Silence());
    first.server().ClearRequests();
    const auto shown = RecordStatus(p());
    auto* ring = p().main().DropDCom;
    WhenReady([this] { return p().link.line.ReplyDue(); }, [this, ring] {
        Click(p().main().ButtonReset);
        ring->setCurrentIndex(ring->findData(2));
        emit ring->activated(ring->currentIndex());
    });
    Click(p().main().BTNGet);
    ASSERT_TRUE(ProcessEventsUntil([&] { return second.commands().size() == 4; }));
    ProcessEventsUntil([] { return false; }, kShortLimit + 0.3);  // past the old GET's limit

    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(first.commands(), (std::vector<std::uint16_t>{cmd::GetRam})) << "the reset was dropped with its port";
    EXPECT_EQ(std::count(shown->begin(), shown->end(), "Timeout-RS-232..."), 0) << "the old port's time-out is not told";
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
    EXPECT_EQ(Shown(), "green Answering");
}

TEST_F(LinkLamp, PortErrorsTurnItRedWithWhatTheStatusLineSaid)
{
    struct Case {
        const char* name;
        bool sensorThere;
        std::function<void(SimulatedSensor&)> act;
        std::function<std::string(const std::string& device)> lastError;
    };
    const std::vector<Case> cases{
        {"cannot be opened", false, [](SimulatedSensor&) {},
         [](const std::string&) { return std::string("Cannot open port"); }},
        {"device vanished, then a GET on it", true,
         [this](SimulatedSensor& sensor) {
             sensor.server().Vanish();
             ASSERT_TRUE(ProcessEventsUntil([] { return !platform::IsComOpen(1); }));
             Click(p().main().BTNGet);
         },
         [](const std::string& device) { return "Port 1 (" + device + ") lost"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedSensor sensor;
        const std::string device = c.sensorThere ? sensor.device() : "/dev/tarnov-no-such-port";
        Start({device});
        c.act(sensor);
        const std::string lastError = c.lastError(device);
        const std::string status = p().main().TEXTStatus->text().toStdString();
        EXPECT_EQ(status.rfind(lastError, 0), 0u) << status;
        EXPECT_EQ(Shown(), "red Port error");
        ExpectExplained(lastError, 0);
        TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing

namespace tarnov::testing {
namespace {

// "Answering" means a reply that an exchange asked for and took: a line that
// carries only noise, or frames that come after their exchange gave up, say
// nothing of the sensor.
TEST_F(LinkLamp, NeverAnsweringForGarbageOrLateFrames)
{
    struct Case {
        const char* name;
        sim::LineOptions line;
        sim::Faults faults;
        bool runMode;            // also half a second of run mode after the GET
        std::string afterStart;  // the lamp once start-up is over
    };
    sim::Faults garbage;
    garbage.garbage = true;
    sim::LineOptions late = InstantLine();
    late.processingDelay = kShortLimit + 0.3;
    const std::vector<Case> cases{
        {"every reply garbage", InstantLine(), garbage, true, "yellow Idle"},
        // Each frame comes once its exchange has given up: nobody waits for it.
        {"every reply after its time limit", late, {}, false, "red No answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedSensor sensor({}, c.line);
        sensor.server().SetFaults(c.faults);
        Start({sensor.device()});
        ProcessEventsUntil([] { return false; }, kShortLimit + 0.6);  // the line check's late reply, if any, is in
        EXPECT_EQ(Shown(), c.afterStart);

        std::vector<std::string> shown;  // the lamp after every event of the link
        p().link.activitySink = [&, sink = p().link.activitySink](LinkEvent event, const std::string& text) {
            sink(event, text);
            shown.push_back(Shown());
        };
        Click(p().main().BTNGet);
        if (c.runMode) {
            QTimer::singleShot(500, p().panel.get(), [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); });
            Click(p().main().BTNRun);
        }
        ProcessEventsUntil([] { return false; }, kShortLimit + 0.6);  // late replies come in meanwhile
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "green Answering"), 0) << "of " << shown.size() << " events";
        EXPECT_NE(Shown(), "green Answering");
        TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing
