// SPDX-License-Identifier: GPL-3.0-or-later
// A network serial server as the port: typed into the ring, remembered for
// the next start, lost and found again by the port watch, and a server that
// takes no connection, which must not freeze the window while the program
// waits for it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/remembered_state.h"
#include "live_line.h"
#include "platform/io/port_address.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"
#include "platform/ui/refreshing_ring.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"
#include "support/full_backlog_server.h"

namespace tarnov::testing {
namespace {

const std::vector<std::uint16_t> kSetUp{5, 10, 2, 7};

sim::LineOptions TcpLineOn(std::uint16_t port)
{
    sim::LineOptions line = InstantLine(sim::Transport::Tcp);
    line.tcpPort = port;
    return line;
}

class TcpPort : public ProgramTest {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        ProgramTest::TearDown();
        ForgetRememberedState();
    }

    platform::RefreshingRing& ring() { return *p().main().DropDCom; }
    std::string status() { return p().main().TEXTStatus->text().toStdString(); }

    // As a user types a port into the ring and presses Enter; returns once
    // the set-up (or the open that failed) has ended.
    void TypePort(const std::string& name)
    {
        ring().setFocus();
        ring().lineEdit()->clear();
        QTest::keyClicks(&ring(), QString::fromStdString(name));
        QTest::keyClick(&ring(), Qt::Key_Return);
    }

    // Runs act from inside the wait for the server's connection.
    void WhileConnecting(std::function<void()> act)
    {
        WhenReady([this] { return status() == "Init COM-Port ..."; }, std::move(act), p().panel.get());
    }
};

TEST_F(TcpPort, ATypedServerIsSetUpAndIsThePortOfTheNextStart)
{
    SilentPty nobody;
    SimulatedSensor sensor({}, InstantLine(sim::Transport::Tcp));
    Start({nobody.device()});
    TypePort(sensor.device());
    EXPECT_EQ(sensor.commands(), kSetUp);
    EXPECT_EQ(status(), sim::SensorConfig{}.firmwareText);
    EXPECT_EQ(platform::ComDevice(p().link.line.com()), sensor.device());
    EXPECT_EQ(ring().currentText().toStdString(), std::to_string(p().link.line.com()) + ": " + sensor.device());
    RememberState(p());

    EndProgram();
    sensor.server().ClearRequests();
    UsePorts({nobody.device()});  // a new program lists only the machine's ports
    StartOnPortDirectory(PortMemory::UseRemembered);
    EXPECT_EQ(sensor.commands(), kSetUp) << "the remembered server was set up at the start";
    EXPECT_EQ(platform::ComDevice(p().link.line.com()), sensor.device());
    EXPECT_EQ(platform::GetRingValue(&ring()), p().link.line.com());
    EXPECT_EQ(status(), sim::SensorConfig{}.firmwareText);
}

TEST_F(TcpPort, AServerLostInRunModeIsSetUpBySelfWhenItTakesConnectionsAgain)
{
    auto first = std::make_unique<SimulatedSensor>(sim::SensorConfig{}, TcpLineOn(0));
    const std::string device = first->device();
    Start({device});
    ASSERT_EQ(first->commands(), kSetUp);
    WhenReady([&first] { return MeasurementsOf(*first) >= 3; }, [&first] { first->server().Vanish(); },
              p().panel.get());
    Click(p().main().BTNRun);  // returns when the loss has ended run mode
    EXPECT_EQ(status(),
              "Port 1 (" + device + ") lost: the server closed the connection - pick a port to go on");
    EXPECT_FALSE(p().link.line.Busy());
    EXPECT_TRUE(p().main().BTNRun->isEnabled());
    first.reset();

    SimulatedSensor second({}, TcpLineOn(platform::ParsePortName(device, false).port));
    ASSERT_TRUE(ProcessEventsUntil([&] { return second.commands().size() == kSetUp.size(); }, 5.0))
        << "the port watch found the server back";
    EXPECT_EQ(second.commands(), kSetUp);
    ASSERT_TRUE(ProcessEventsUntil([&] { return status().find("is back") != std::string::npos; }));
    EXPECT_EQ(status(), device + " is back, reconnected: " + sim::SensorConfig{}.firmwareText);
}

TEST_F(TcpPort, AServerThatTakesNoConnectionLeavesTheWindowWorkingAndThenSaysWhy)
{
    SimulatedSensor sensor;
    FullBacklogServer nowhere;
    Start({sensor.device()});
    bool popupShown = false;
    std::string statusMeanwhile;
    WhileConnecting([&] {
        Click(p().main().TOGGBTN_ParaII);
        popupShown = p().popup->isVisible();
        Click(p().main().BTNGet);  // waits for the port being opened
        statusMeanwhile = status();
    });
    TypePort(nowhere.device());
    EXPECT_TRUE(popupShown) << "a click during the attempt was taken";
    EXPECT_EQ(statusMeanwhile, "Init COM-Port ...") << "the attempt was still on, and the GET waited";
    EXPECT_EQ(status(), "Cannot open port") << "the GET meant for the port that did not open was dropped";
    EXPECT_TRUE(p().main().TEXTStatus->toolTip().contains(
        QString::fromStdString(nowhere.device() + ": the server did not take the connection within 3 s")))
        << p().main().TEXTStatus->toolTip().toStdString();
    EXPECT_FALSE(p().link.line.IsOpen());
    EXPECT_FALSE(p().link.line.Busy());
}

TEST_F(TcpPort, PickingAnotherPortWhileConnectingCallsTheAttemptOffQuietly)
{
    SimulatedSensor sensor;
    FullBacklogServer nowhere;
    Start({sensor.device()});
    sensor.server().ClearRequests();
    const auto shown = RecordStatus(p());
    WhileConnecting([this] { QTest::keyClick(&ring(), Qt::Key_Up); });  // back to port 1
    TypePort(nowhere.device());
    const int typed = platform::AddTypedPort(nowhere.device());
    EXPECT_EQ(platform::LastOpenError(typed), nowhere.device() + ": the connection was called off before the server took it");
    EXPECT_EQ(p().link.line.com(), 1);
    EXPECT_EQ(sensor.commands(), kSetUp);
    EXPECT_EQ(status(), sim::SensorConfig{}.firmwareText);
    EXPECT_TRUE(std::none_of(shown->begin(), shown->end(), [](const std::string& text) {
        return text == "Cannot open port";
    })) << "the attempt called off tells nothing";
    EXPECT_FALSE(p().main().TEXTStatus->toolTip().contains("called off"));
}

// A device server that takes each connection and drops it at once (its
// serial side is another client's): a lost port every time, tried again
// ever more seldom rather than twice a second for good.
TEST_F(TcpPort, AServerThatClosesEachConnectionAtOnceIsTriedAgainEverMoreSeldom)
{
    SilentPty nobody;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* connection = server.nextPendingConnection()) {
            connection->close();
            connection->deleteLater();
        }
    });
    Start({nobody.device()});
    std::vector<double> setUps;  // when each began
    p().link.statusSink = [&setUps, show = p().link.statusSink](const std::string& text) {
        if (text == "Init COM-Port ...")
            setUps.push_back(platform::Timer());
        show(text);
    };
    const std::string device = "tcp://127.0.0.1:" + std::to_string(server.serverPort());
    TypePort(device);
    ASSERT_TRUE(ProcessEventsUntil([&setUps] { return setUps.size() >= 4; }, 30.0));
    EXPECT_EQ(status(), "Port " + std::to_string(p().link.line.com()) + " (" + device +
                            ") lost: the server closed the connection - pick a port to go on");
    // The typed one, then the watch's: at once, after 1 s, after 2 s.
    EXPECT_GE(setUps[2] - setUps[1], 1.0);
    EXPECT_GE(setUps[3] - setUps[2], 2.0);
    EXPECT_FALSE(p().link.line.Busy());
}

}  // namespace
}  // namespace tarnov::testing
