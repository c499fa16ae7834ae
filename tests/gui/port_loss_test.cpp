// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTimer>

#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using PortLoss = ProgramTest;

// The simulator's server going away closes the pty as a pulled USB adapter does.
void PullAdapter(SimulatedSensor& sensor)
{
    sensor.server().Stop();
}

TEST_F(PortLoss, WhileIdleIsReportedWithThePortAndTheUserCanPickAnother)
{
    SimulatedSensor first;
    SimulatedSensor second;
    Start({first.device(), second.device()});
    // Copied before the pull, because the status text checked below must still name this path
    // after the port has closed.
    const std::string device = first.device();
    PullAdapter(first);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !platform::IsComOpen(1); }));
    // The condition never holds, so this just runs events for 50 ms, letting the status text catch
    // up with the closed port; the false result is expected and ignored.
    ProcessEventsUntil([] { return false; }, 0.05);
    const QString status = p().main().TEXTStatus->text();
    EXPECT_TRUE(status.startsWith("Port 1 (" + QString::fromStdString(device) + ") lost")) << status.toStdString();

    // CPU time is measured instead of wall time: a wait that sleeps adds almost nothing, while a
    // busy loop would use up the 0.5 s.
    const double cpuStart = ProcessCpuSeconds();
    Click(p().main().BTNGet);
    EXPECT_LT(ProcessCpuSeconds() - cpuStart, 0.5) << "no loop on a lost port";
    EXPECT_TRUE(p().main().TEXTStatus->text().contains("lost")) << "a GET on the lost port says why it got nothing";

    p().main().DropDCom->setFocus();
    // One step down moves the ring from port 1 to port 2, which sets up the second sensor.
    QTest::keyClick(p().main().DropDCom, Qt::Key_Down);
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
    EXPECT_TRUE(LostPortText(p().link).empty()) << "the new port is not lost";
}

TEST_F(PortLoss, DuringRunModeEndsItAtOnce)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Armed before the click, since Click returns only once run mode has ended; the timer fires
    // from the event loop running inside it.
    QTimer::singleShot(200, p().panel.get(), [&sensor] { PullAdapter(sensor); });
    const double wallStart = platform::Timer();
    Click(p().main().BTNRun);
    // With a TIMEOUT of 1.5 s the limit is 1.7 s, counting the 0.2 s before the pull.
    EXPECT_LT(platform::Timer() - wallStart, 0.2 + TIMEOUT) << "ends on the loss, not on a time-out";
    EXPECT_TRUE(p().main().TEXTStatus->text().contains("lost"));
    EXPECT_TRUE(p().main().BTNRun->isEnabled());
    EXPECT_EQ(p().stop_flag, 1);
}

TEST_F(PortLoss, DuringVideoModeEndsItWithoutWaitingOutEveryBlock)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QTimer::singleShot(200, p().panel.get(), [&sensor] { PullAdapter(sensor); });
    const double wallStart = platform::Timer();
    Click(p().main().BTNVideo);
    // One reply limit covers the whole mode: two blocks each waiting out 1.5 s would already take
    // 3 s and fail here.
    EXPECT_LT(platform::Timer() - wallStart, 0.2 + TIMEOUT);
    EXPECT_TRUE(p().main().TEXTStatus->text().contains("lost"));
    EXPECT_TRUE(p().main().BTNVideo->isEnabled());
}

}  // namespace
}  // namespace tarnov::testing
