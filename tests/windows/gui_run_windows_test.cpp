// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program on real widgets (offscreen; under wine in CI) through
// its start-up and 5 s of run mode, clicked as a user does: on the built-in
// simulated sensor, which there serves on a loopback TCP port, and on the
// network serial server TARNOV_SIM_ADDRESS names (the Linux simulator's
// tcp://, started by scripts/windows-test.sh). Every reply drawn crossed the
// line, and the status line and the link lamp say the sensor answered.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "app/builtin_simulator.h"
#include "app/port_ring.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"

namespace tarnov {
namespace {

constexpr int kRunMs = 5000;

// What one run mode showed.
struct RunShown {
    std::vector<std::string> statuses;
    int drawn = 0;  // measurement replies the live mode took
    std::uint16_t lastMvalue = 0;
};

class WindowsProgram : public testing::Test {
protected:
    void TearDown() override
    {
        for (int port = 1; port <= 4; ++port)
            platform::CloseCom(port);
        platform::SetPortLostHandler(nullptr);
        platform::SetPortDirectory({});
        program_.reset();
    }

    // As the command line chooses the port, and start-up on it.
    Program& Start(const PortChoice& ports)
    {
        SetUpPortDirectory(ports, simulator_);
        program_ = std::make_unique<Program>();
        StartProgram(*program_);
        return *program_;
    }

    // Run, and Stop 5 s later.
    static RunShown RunForFiveSeconds(Program& p)
    {
        RunShown run;
        p.measurementSinks.Add(&run, [&run](const MeasurementValues& m) {
            ++run.drawn;
            run.lastMvalue = m.Mvalue;
        });
        const auto show = p.link.statusSink;
        p.link.statusSink = [&run, show](const std::string& text) {
            run.statuses.push_back(text);
            show(text);
        };
        QTimer::singleShot(kRunMs, p.main().BTNStop, [&p] { QTest::mousePress(p.main().BTNStop, Qt::LeftButton); });
        QTest::mouseClick(p.main().BTNRun, Qt::LeftButton);  // returns when run mode has ended
        p.measurementSinks.Remove(&run);
        p.link.statusSink = show;
        return run;
    }

    static void ExpectAnsweredThroughout(Program& p, const RunShown& run)
    {
        EXPECT_GE(run.drawn, 10) << "run mode went on for 5 s";
        EXPECT_EQ(p.main().NUMMvalueReadout->value(), run.lastMvalue);
        EXPECT_EQ(p.main().LEDLink->text().toStdString(), "Answering");
        const QString tip = p.main().LEDLink->toolTip();
        EXPECT_TRUE(tip.contains("Time-outs since the port was opened: 0")) << tip.toStdString();
        EXPECT_TRUE(tip.contains("Garbled replies since the port was opened: 0")) << tip.toStdString();
        for (const std::string& status : run.statuses)
            EXPECT_TRUE(status.find("Timeout") == std::string::npos) << status;
    }

    BuiltInSimulator simulator_;

private:
    std::unique_ptr<Program> program_;
};

TEST_F(WindowsProgram, RunsOnTheBuiltInSimulatorOverLoopbackTcp)
{
    Program& p = Start({.simulate = true, .device = {}});
    EXPECT_EQ(simulator_.RunningDevicePath().rfind("tcp://127.0.0.1:", 0), 0u) << simulator_.RunningDevicePath();
    EXPECT_EQ(p.main().TEXTStatus->text().toStdString(), BuiltInSensorConfig().firmwareText);
    simulator_.server()->ClearRequests();

    const RunShown run = RunForFiveSeconds(p);

    ExpectAnsweredThroughout(p, run);
    const auto requests = simulator_.server()->Requests();
    const auto measurements = std::count_if(requests.begin(), requests.end(),
                                            [](const Frame& r) { return FrameCommand(r) == cmd::Measurement; });
    // The request out when Stop came may have gone unanswered.
    EXPECT_GE(measurements, run.drawn);
    EXPECT_LE(measurements, run.drawn + 1);
    EXPECT_EQ(simulator_.server()->Overlaps(), 0);
}

TEST_F(WindowsProgram, RunsOnANetworkSerialServer)
{
    const QByteArray address = qgetenv("TARNOV_SIM_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "TARNOV_SIM_ADDRESS must name a tcp:// server (scripts/windows-test.sh starts one)";
    Program& p = Start({.device = address.toStdString()});
    EXPECT_EQ(p.main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);

    ExpectAnsweredThroughout(p, RunForFiveSeconds(p));
}

}  // namespace
}  // namespace tarnov
