// SPDX-License-Identifier: GPL-3.0-or-later
// The program under each fault of the line, in each phase where it can
// happen: it says what happened, does not hang or spin, and goes on.
#include <gtest/gtest.h>

#include <QTimer>

#include <iostream>

#include "program_fixture.h"
#include "sim/faults.h"

namespace tarnov::testing {
namespace {

// Crosses eight line faults with five phases of use against simulated sensors. Each test starts
// the program, drives one phase through the panel's own controls, and then checks the status text,
// the time spent and the idle state of the buttons. After that it restores the line or changes
// port and expects a normal GET. The fault list is shared by index between the parameterised test,
// its generated names and the separate test of exact messages.
enum class Phase { SetUp, Get, Send, Run, Video };

struct FaultCase {
    const char* name;
    sim::Faults faults;
    // Marks a line that clearing the faults is not expected to bring back: the status must then
    // contain "lost", and the test goes on through the spare port.
    bool vanishes = false;
};

// Starts from default faults, so each case differs from a sound line only in what its setter
// changes.
sim::Faults Fault(void (*set)(sim::Faults&))
{
    sim::Faults f;
    set(f);
    return f;
}

const std::vector<FaultCase>& FaultCases()
{
    // The order matters: Range(0, 8) below covers exactly these entries, and the message test
    // picks 0, 2 and 4. An appended case needs a wider range; an inserted one shifts those picks.
    static const std::vector<FaultCase> cases{
        {"silent", Fault([](sim::Faults& f) { f.silentAfter = 0; })},
        {"garbage", Fault([](sim::Faults& f) { f.garbage = true; })},
        {"short_frames", Fault([](sim::Faults& f) { f.length = sim::Faults::Length::Short; })},
        {"long_frames", Fault([](sim::Faults& f) { f.length = sim::Faults::Length::Long; })},
        {"wrong_sync", Fault([](sim::Faults& f) { f.wrongSync = true; })},
        {"wrong_echo", Fault([](sim::Faults& f) { f.wrongEcho = true; })},
        {"split_bytes", Fault([](sim::Faults& f) { f.splitGap = std::chrono::milliseconds(1); })},
        {"vanish", Fault([](sim::Faults& f) { f.vanishAfter = 0; }), true},
    };
    return cases;
}

const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::SetUp: return "port set-up";
    case Phase::Get: return "GET";
    case Phase::Send: return "SEND";
    case Phase::Run: return "run mode";
    case Phase::Video: return "video mode";
    }
    return "";
}

// Stops a live mode after a while when the faults let it run on.
void StopLater(Program& p, int milliseconds)
{
    // Tied to the panel: a mode that ended sooner leaves nothing behind.
    QTimer::singleShot(milliseconds, p.panel.get(), [&p] { QTest::mousePress(p.main().BTNStop, Qt::LeftButton); });
}

class LineFaults : public ProgramTest, public ::testing::WithParamInterface<std::tuple<int, Phase>> {
protected:
    const FaultCase& fault() const { return FaultCases()[static_cast<std::size_t>(std::get<0>(GetParam()))]; }
    Phase phase() const { return std::get<1>(GetParam()); }

    // Set-up has nothing to do here, because Start has already gone through it. For the live modes
    // the stop is armed before the click, since the click returns only when the mode has ended.
    void RunPhase(Program& p)
    {
        auto& m = p.main();
        switch (phase()) {
        case Phase::SetUp: break;
        case Phase::Get: Click(m.BTNGet); break;
        case Phase::Send:
            Click(m.BTNSend);
            // Nothing waits for the answer; a vanished line shows once the loss is seen, which a loaded
            // machine may take longer for.
            if (fault().vanishes)
                ProcessEventsUntil([&m] { return m.TEXTStatus->text().contains("lost"); }, 3.0);
            else
                ProcessEventsUntil([] { return false; }, 0.2);
            break;
        case Phase::Run:
            StopLater(p, 800);
            Click(m.BTNRun);
            break;
        case Phase::Video:
            StopLater(p, 800);
            Click(m.BTNVideo);
            break;
        }
    }
};

TEST_P(LineFaults, ProgramSaysWhatHappenedAndGoesOn)
{
    SimulatedSensor sensor;
    SimulatedSensor spare;
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = platform::Timer();
    // Set-up must meet the fault in its first exchange; the other phases need a sound set-up
    // first, so their fault comes after Start.
    if (phase() == Phase::SetUp)
        sensor.server().SetFaults(fault().faults);
    Program& p = Start({sensor.device(), spare.device()});
    if (phase() != Phase::SetUp)
        sensor.server().SetFaults(fault().faults);
    RunPhase(p);
    // Taken before the recovery GET, so the limits cover only start-up and the faulty phase.
    const double wall = platform::Timer() - wallStart;
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const std::string status = p.main().TEXTStatus->text().toStdString();
    std::cout << "FAULT-TABLE | " << fault().name << " | " << PhaseName(phase()) << " | " << status << " | "
              << wall << " s\n";

    EXPECT_FALSE(status.empty());
    EXPECT_LT(wall, 12.0) << "no hang";
    // A run of 2 s may use 1.7 s of CPU. One fully busy thread breaks the limit only in runs
    // longer than 1.25 s; the fixed 0.5 s allows for start-up work.
    EXPECT_LT(cpu, 0.6 * wall + 0.5) << "no spinning";
    EXPECT_TRUE(p.main().BTNRun->isEnabled());
    EXPECT_TRUE(p.main().BTNVideo->isEnabled());
    EXPECT_EQ(p.stop_flag, 1);
    if (fault().vanishes) {
        EXPECT_NE(status.find("lost"), std::string::npos) << status;
    }

    // Going on: a sound line (or, after a vanished adapter, another port) serves a GET.
    if (fault().vanishes) {
        // Key Down moves the selection from the vanished port to the spare, whose server was never
        // given a fault.
        p.main().DropDCom->setFocus();
        QTest::keyClick(p.main().DropDCom, Qt::Key_Down);
    } else {
        sensor.server().SetFaults({});
    }
    Click(p.main().BTNGet);
    EXPECT_EQ(p.main().TEXTStatus->text(), "Parameter-frame received! - Line Ok!");
}

INSTANTIATE_TEST_SUITE_P(EveryFaultEveryPhase, LineFaults,
                         ::testing::Combine(::testing::Range(0, 8),
                                            ::testing::Values(Phase::SetUp, Phase::Get, Phase::Send, Phase::Run,
                                                              Phase::Video)),
                         [](const auto& info) {
                             // Gives names such as wrong_echo_3 for run mode. GoogleTest wants
                             // them unique and made of letters, digits and underscores, which
                             // binds the fault names too.
                             return std::string(FaultCases()[static_cast<std::size_t>(std::get<0>(info.param))].name) +
                                    "_" + std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

TEST_F(ProgramTest, SpecifiedMessagesForTheCommonFaults)
{
    struct Case {
        const char* name;
        sim::Faults faults;
        std::string status;
    };
    const std::vector<Case> cases{
        {"silent sensor at set-up", FaultCases()[0].faults, "Timeout-RS-232..."},
        {"wrong sync at set-up", FaultCases()[4].faults, "read error - not sync byte 0xAA!"},
        {"short frames at set-up", FaultCases()[2].faults, "Timeout-RS-232..."},
    };
    for (const Case& c : cases) {
        SimulatedSensor sensor;
        sensor.server().SetFaults(c.faults);
        Program& p = Start({sensor.device()});
        EXPECT_EQ(p.main().TEXTStatus->text().toStdString(), c.status) << c.name;
        // Called by hand so that the program is gone before this round's sensor is destroyed and
        // the next Start runs. GoogleTest calls it once more at the end, so it must bear repeated
        // calls.
        TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing
