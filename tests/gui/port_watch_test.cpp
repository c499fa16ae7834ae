// SPDX-License-Identifier: GPL-3.0-or-later
// The port ring that re-reads the ports, typed device paths, stale readouts
// and the reconnection of a returning port. A pty has no serial number, so
// the port that comes back is the same link path pointing at a new
// simulator's pty, as /dev/serial/by-id names one USB adapter whatever
// ttyUSB device it gets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "app/builtin_simulator.h"
#include "app/port_ring.h"
#include "app/port_watch.h"
#include "live_line.h"
#include "platform/io/port_directory.h"
#include "platform/ui/numeric_readout.h"
#include "platform/ui/refreshing_ring.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// A link at a fixed path to whichever pty serves now. Its name is the
// process's own: the serial port's lock file is named after it, and test
// programs run side by side.
class DeviceLink {
public:
    explicit DeviceLink(const QString& folder)
        : path_((folder + QStringLiteral("/sensor-%1").arg(QCoreApplication::applicationPid())).toStdString())
    {
    }
    ~DeviceLink() { std::filesystem::remove(path_); }

    void PointAt(const std::string& device)
    {
        std::filesystem::remove(path_);
        std::filesystem::create_symlink(device, path_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class PortWatchTest : public ProgramTest {
protected:
    void TearDown() override
    {
        platform::SetDeviceLinkFolder({});
        ProgramTest::TearDown();
    }

    platform::RefreshingRing& ring() { return *p().main().DropDCom; }

    int ItemFor(const std::string& path)
    {
        for (int i = 0; i < ring().count(); ++i)
            if (ring().itemData(i, Qt::ToolTipRole).toString().contains(QString::fromStdString(path)))
                return i;
        return -1;
    }

    QList<platform::NumericReadout*> Readouts()
    {
        return p().panel->findChildren<platform::NumericReadout*>() +
               p().popup->findChildren<platform::NumericReadout*>();
    }

    QTemporaryDir links;
};

TEST_F(PortWatchTest, ASensorStartedAfterTheProgramAppearsWhenTheRingOpensAndCanBePicked)
{
    SilentPty nobody;
    platform::SetDeviceLinkFolder(links.path().toStdString());
    Start({nobody.device()});
    DeviceLink link(links.path());
    ASSERT_EQ(ItemFor(link.path()), -1);

    SimulatedSensor sensor;
    link.PointAt(sensor.device());
    ring().showPopup();
    const int item = ItemFor(link.path());
    ring().hidePopup();
    ASSERT_GE(item, 0) << "the ring read the ports again as it opened";
    EXPECT_TRUE(ring().itemText(item).contains("sensor"));
    EXPECT_TRUE(ring().itemData(item, Qt::ToolTipRole).toString().contains("link to")) << "it tells what it is";

    ring().setCurrentIndex(item);
    emit ring().activated(item);
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
}

TEST_F(PortWatchTest, ATypedDevicePathBecomesAPortAndIsSetUpAsIsTheShownPortOnEnter)
{
    SilentPty nobody;
    SimulatedSensor sensor;
    Start({nobody.device()});

    // The keys go to the ring, the widget that has the focus, as a user's do.
    for (const std::string& typed : {sensor.device(), "  " + sensor.device() + " "}) {
        sensor.server().ClearRequests();
        ring().lineEdit()->clear();
        QTest::keyClicks(&ring(), QString::fromStdString(typed));
        QTest::keyClick(&ring(), Qt::Key_Return);
        EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7})) << "typed \"" << typed << '"';
        EXPECT_GE(p().link.line.com(), platform::kFirstTypedPortNumber);
        EXPECT_EQ(platform::ComDevice(p().link.line.com()), sensor.device());
    }
    EXPECT_EQ(ItemFor(sensor.device()), ring().currentIndex()) << "typed twice, listed once";

    sensor.server().ClearRequests();
    QTest::keyClick(&ring(), Qt::Key_Return);
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}))
        << "Enter on the port shown sets it up again";
}

TEST_F(PortWatchTest, ReadoutsShowNoValueBeforeTheFirstAndGreyAfterALostPort)
{
    SilentPty nobody;
    SimulatedSensor sensor;
    Start({nobody.device(), sensor.device()});
    for (auto* readout : Readouts()) {
        EXPECT_EQ(readout->text(), QString::fromUtf8("\u2014")) << readout->objectName().toStdString();
        EXPECT_TRUE(readout->isStale()) << readout->objectName().toStdString();
    }
    ring().setCurrentIndex(ring().findData(2));
    emit ring().activated(ring().currentIndex());
    auto& tolerance = *p().main().NUMTolReadout;
    EXPECT_NE(tolerance.text(), QString::fromUtf8("\u2014")) << "the GET of the set-up shows the tolerance";
    EXPECT_FALSE(tolerance.isStale());
    auto& mvalue = *p().main().NUMMvalueReadout;
    mvalue.setValue(0.0);  // a first value equal to the start value still counts
    EXPECT_EQ(mvalue.text(), "0");
    EXPECT_FALSE(mvalue.isStale());
    const QColor current = mvalue.palette().color(QPalette::Text);

    sensor.server().Vanish();
    ASSERT_TRUE(ProcessEventsUntil([&] { return mvalue.isStale(); }));
    EXPECT_EQ(mvalue.text(), "0") << "the last value stays, greyed";
    EXPECT_NE(mvalue.palette().color(QPalette::Text), current);
    for (auto* readout : Readouts())
        EXPECT_TRUE(readout->isStale()) << readout->objectName().toStdString();
    mvalue.setValue(0.0);
    EXPECT_FALSE(mvalue.isStale()) << "a new value is current again";
    EXPECT_EQ(mvalue.palette().color(QPalette::Text), current);
}

TEST_F(PortWatchTest, TheSamePortComingBackIsSetUpBySelfUnlessTurnedOff)
{
    DeviceLink link(links.path());
    auto first = std::make_unique<SimulatedSensor>();
    link.PointAt(first->device());
    Start({link.path()});
    ASSERT_EQ(first->commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    PortWatch& watch = *PortWatchOf(p());
    auto& reconnect = *p().panel->findChild<QAction*>("actionReconnect");
    ASSERT_TRUE(reconnect.isChecked()) << "on unless turned off";

    first->server().Vanish();
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return !platform::IsComOpen(1) && p().main().TEXTStatus->text().contains("lost"); }));
    first.reset();
    SimulatedSensor second;
    link.PointAt(second.device());

    reconnect.setChecked(false);
    watch.Look();
    EXPECT_TRUE(second.commands().empty()) << "turned off, nothing reconnects";
    EXPECT_FALSE(platform::IsComOpen(1));

    reconnect.setChecked(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return platform::IsComOpen(1); }, 5.0)) << "the watch's timer found it";
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    const QString status = p().main().TEXTStatus->text();
    EXPECT_TRUE(status.startsWith(QString::fromStdString(link.path()) + " is back, reconnected: ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QString::fromStdString(sim::SensorConfig{}.firmwareText))) << status.toStdString();
    EXPECT_EQ(platform::GetRingValue(&ring()), 1);
}

TEST_F(PortWatchTest, ABarePtyIsNotReconnectedForItsNumberGoesToTheNextPty)
{
    auto first = std::make_unique<SimulatedSensor>();
    const std::string device = first->device();
    Start({device});
    first->server().Vanish();
    const auto saysLost = [this] { return p().main().TEXTStatus->text().contains("lost"); };
    ASSERT_TRUE(ProcessEventsUntil([&] { return !platform::IsComOpen(1) && saysLost(); }));
    first.reset();
    SilentPty stranger;  // the next pty may well get the same number
    UsePorts({device});  // and is then listed under it
    PortWatchOf(p())->Look();
    EXPECT_FALSE(platform::IsComOpen(1));
    EXPECT_TRUE(saysLost()) << p().main().TEXTStatus->text().toStdString();
}

TEST_F(PortWatchTest, APortThatNeverOpenedIsNotRetried)
{
    SilentPty nobody;
    DeviceLink link(links.path());
    Start({link.path()});  // nothing there yet
    ASSERT_FALSE(platform::IsComOpen(1));
    SimulatedSensor sensor;
    link.PointAt(sensor.device());
    PortWatchOf(p())->Look();
    EXPECT_TRUE(sensor.commands().empty()) << "the user picks a port that never opened";
}

// How the port was lost: in run mode, in video mode, or while an action
// waited for its reply with another queued behind it.
struct Loss {
    const char* name;
    std::function<void(Program&, SimulatedSensor&)> loseDuring;
};

void PullWhenMeasuring(Program& p, SimulatedSensor& sensor, QAbstractButton* live)
{
    WhenReady([&sensor] { return MeasurementsOf(sensor) >= 3; }, [&sensor] { sensor.server().Vanish(); },
              p.panel.get());
    Click(live);  // returns when the loss has ended the live mode
}

const Loss kLosses[] = {
    {"run_mode", [](Program& p, SimulatedSensor& s) { PullWhenMeasuring(p, s, p.main().BTNRun); }},
    {"video_mode", [](Program& p, SimulatedSensor& s) { PullWhenMeasuring(p, s, p.main().BTNVideo); }},
    {"action_pending",
     [](Program& p, SimulatedSensor& s) {
         sim::Faults silent;
         silent.silentAfter = 0;
         s.server().SetFaults(silent);
         WhenReady([&p] { return p.link.line.ReplyDue(); },
                   [&p, &s] {
                       Click(p.main().ButtonReset);  // waits behind the GET
                       s.server().Vanish();
                   },
                   p.panel.get());
         Click(p.main().BTNGet);  // returns when the loss has ended the GET
     }},
};

void PrintTo(const Loss& loss, std::ostream* os) { *os << loss.name; }

class PortReturn : public PortWatchTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(PortReturn, LeavesTheLineClearAndTheReturningAdapterIsSetUpBySelf)
{
    DeviceLink link(links.path());
    auto first = std::make_unique<SimulatedSensor>();
    link.PointAt(first->device());
    Start({link.path()});
    GetParam().loseDuring(p(), *first);
    EXPECT_TRUE(p().main().TEXTStatus->text().contains("lost")) << p().main().TEXTStatus->text().toStdString();
    EXPECT_FALSE(p().link.line.Busy()) << "nothing is due or waits on the lost port";
    link.PointAt(links.filePath("gone").toStdString());  // any program's next pty may take the freed number
    first.reset();

    SimulatedSensor second;
    link.PointAt(second.device());
    ASSERT_TRUE(ProcessEventsUntil([&] { return second.commands().size() == 4; }, 2.0))
        << "the set-up ran by itself within 2 s of the return";
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7})) << "the set-up alone: the reset was dropped";
    ProcessEventsUntil([] { return false; }, 0.05);
    EXPECT_TRUE(p().main().TEXTStatus->text().startsWith(QString::fromStdString(link.path()) + " is back, reconnected: "))
        << p().main().TEXTStatus->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, PortReturn, ::testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

// The sensor on a link goes away and nothing comes back: no reconnection
// and no live value, and the built-in simulator does not start. Once it
// runs (picked earlier, say) it may get the lost pty's number, so that the
// link leads to it: that is still no adapter coming back.
TEST_F(PortWatchTest, TheProgramsOwnSimulatorIsNeverTakenForTheReturningAdapter)
{
    BuiltInSimulator builtIn;
    DeviceLink link(links.path());
    auto sensor = std::make_unique<SimulatedSensor>();
    link.PointAt(sensor->device());
    SetUpPortDirectory({false, link.path()}, builtIn);
    StartOnPortDirectory();
    const auto shown = RecordStatus(p());
    // Neither reconnected nor even tried.
    const auto reconnected = [&shown] {
        return std::any_of(shown->begin(), shown->end(), [](const std::string& text) {
            return text.find("reconnected") != std::string::npos || text == "Init COM-Port ...";
        });
    };
    auto& mvalue = *p().main().NUMMvalueReadout;
    sensor->server().Vanish();
    sensor.reset();

    // Any program's next pty may take the freed number meanwhile: the link
    // is made to lead nowhere instead.
    link.PointAt(links.filePath("gone").toStdString());

    ProcessEventsUntil([] { return false; }, 5.0);
    EXPECT_FALSE(reconnected());
    EXPECT_TRUE(mvalue.isStale()) << "no live value is shown";
    EXPECT_EQ(builtIn.server(), nullptr) << "the built-in simulator started by itself";

    ASSERT_FALSE(builtIn.DevicePath().empty());
    link.PointAt(builtIn.RunningDevicePath());
    ProcessEventsUntil([] { return false; }, 5.0);
    EXPECT_FALSE(reconnected());
    EXPECT_FALSE(p().link.line.IsOpen());
    EXPECT_TRUE(mvalue.isStale());
    EXPECT_TRUE(builtIn.server()->Requests().empty()) << "nothing was asked of the program's own simulator";

    ring().setCurrentIndex(ring().findData(1));
    emit ring().activated(ring().currentIndex());  // the link picked by hand
    EXPECT_EQ(p().main().TEXTStatus->text(), "Cannot open port");
    EXPECT_TRUE(p().main().TEXTStatus->toolTip().contains("own simulated sensor"))
        << p().main().TEXTStatus->toolTip().toStdString();
    EXPECT_TRUE(builtIn.server()->Requests().empty());
}

}  // namespace
}  // namespace tarnov::testing
