// SPDX-License-Identifier: GPL-3.0-or-later
// What one run leaves for the next: a first start with nothing remembered,
// a second that restores each item, a port from the command line that wins,
// and a clean start after the settings are forgotten.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

#include "app/port_watch.h"
#include "app/remembered_state.h"
#include "platform/io/port_directory.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// The fixture's tests run the program inside the test process against two simulated sensors and
// check what each start takes from the settings. Run() ends the program before it, lists the
// sensors as ports 1 and 2, empties their request logs and starts anew, so commands() then tells
// which port that start set up. Settings are the one thing carried from run to run, and they are
// forgotten before and after each test. The last test needs no fixture: it starts the built
// program as a separate process with its own settings folder.
class RememberedStateTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        // Ports are closed by number, so this comes before the directory that gives the numbers is
        // emptied.
        End();
        platform::SetPortDirectory({});
        platform::SetDeviceLinkFolder({});
        ForgetRememberedState();
    }

    // The reference holds until the next Run() or End(), which destroys the Program behind it.
    // Copy out what is needed later, as Shown() does.
    Program& Run(PortMemory memory)
    {
        End();
        UsePorts({first.device(), second.device()});
        // Emptied before the start, so an empty commands() afterwards means that this start left
        // the port alone.
        first.server().ClearRequests();
        second.server().ClearRequests();
        program = std::make_unique<Program>();
        StartProgram(*program, memory);
        return *program;
    }

    void End()
    {
        // Either port may be the open one, as the tests switch between them.
        for (int port = 1; port <= 2; ++port)
            platform::CloseCom(port);
        // The handler is the platform's, not a member of the Program, so destroying the Program
        // would not unset it.
        platform::SetPortLostHandler(nullptr);
        program.reset();
    }

    // Searched for on each call, so it is the current run's action; a program from Run() must
    // exist.
    QAction& ReconnectAction() { return *program->panel->findChild<QAction*>("actionReconnect"); }

    // The sensors are declared before the program and so are destroyed after it.
    SimulatedSensor first;
    SimulatedSensor second;
    std::unique_ptr<Program> program;
};

// What the user changes in the first run, and what each start should show.
struct Remembered {
    int port;
    QSize popupSize;  // PANEL is wider than the test's screen: its place is the screen tests' matter
    bool popupOpen;
    int zoom;
    int object1;
    int object2;
    bool reconnect;
};

Remembered Shown(Program& p)
{
    // The values stand in the order of the struct's fields. The popup counts as open only if its
    // button is pressed as well.
    return {p.link.line.com(),
            p.popup->size(),
            p.popup->isVisible() && p.main().TOGGBTN_ParaII->isChecked(),
            p.main().SWITCHZoom->value(),
            p.pop().NUMObject1->value(),
            p.pop().NUMObject2->value(),
            PortWatchOf(p)->reconnects()};
}

// The port is checked twice, on the line and in the ring, because a start could open one port and
// show another. EXPECT rather than ASSERT lets one failure leave the other items checked.
void ExpectShown(Program& p, const Remembered& expected, const char* when)
{
    const Remembered shown = Shown(p);
    EXPECT_EQ(shown.port, expected.port) << when;
    EXPECT_EQ(platform::GetRingValue(p.main().DropDCom), expected.port) << when;
    EXPECT_EQ(shown.popupSize, expected.popupSize) << when;
    EXPECT_EQ(shown.popupOpen, expected.popupOpen) << when;
    EXPECT_EQ(shown.zoom, expected.zoom) << when;
    EXPECT_EQ(shown.object1, expected.object1) << when;
    EXPECT_EQ(shown.object2, expected.object2) << when;
    EXPECT_EQ(shown.reconnect, expected.reconnect) << when;
}

TEST_F(RememberedStateTest, ASecondStartRestoresWhatTheFirstLeftAndResetStartsClean)
{
    Program& fresh = Run(PortMemory::UseRemembered);
    const Remembered defaults = Shown(fresh);
    EXPECT_EQ(defaults.port, 1) << "nothing remembered: port 1";
    EXPECT_FALSE(defaults.popupOpen);
    EXPECT_TRUE(defaults.reconnect);
    EXPECT_FALSE(first.commands().empty());

    fresh.popup->resize(fresh.popup->size() + QSize(37, 23));
    // Read back, since a window need not take exactly the size it is asked for.
    const QSize otherSize = fresh.popup->size();
    ASSERT_NE(otherSize, defaults.popupSize);
    // Port, size, popup and reconnect are known by now to differ from the defaults, so a start
    // that ignored the settings would fail on them.
    const Remembered changed{2, otherSize, true, 1, 1234, 4321, false};
    fresh.main().DropDCom->setCurrentIndex(fresh.main().DropDCom->findData(2));
    // setCurrentIndex() does not send activated(), which Qt keeps for a user's choice, so the test
    // sends it.
    emit fresh.main().DropDCom->activated(fresh.main().DropDCom->currentIndex());
    QTest::mouseClick(fresh.main().TOGGBTN_ParaII, Qt::LeftButton);
    fresh.main().SWITCHZoom->setValue(1);
    fresh.pop().NUMObject1->setValue(1234);
    fresh.pop().NUMObject2->setValue(4321);
    ReconnectAction().setChecked(false);
    ExpectShown(fresh, changed, "as changed in the first run");
    // Has to come before the next Run(), which destroys `fresh`.
    RememberState(fresh);

    ExpectShown(Run(PortMemory::UseRemembered), changed, "second start");
    EXPECT_TRUE(first.commands().empty()) << "the remembered port was set up, not port 1";
    // One set-up's four commands, once each: the port was not set up twice.
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));

    // The settings still hold port 2 here, so getting port 1 shows that they were passed over.
    Program& chosen = Run(PortMemory::Ignore);
    EXPECT_EQ(chosen.link.line.com(), 1) << "a port from the command line wins";
    EXPECT_TRUE(second.commands().empty());

    ForgetRememberedState();
    Program& clean = Run(PortMemory::UseRemembered);
    ExpectShown(clean, defaults, "after the settings were forgotten");
}

TEST_F(RememberedStateTest, ARememberedPortThatIsGoneLeavesPort1)
{
    // The port is remembered by its device path, not its number; a path that no listed port has
    // leads back to port 1.
    ProgramSettings()->setValue("port/device", "/dev/no-such-adapter");
    EXPECT_EQ(Run(PortMemory::UseRemembered).link.line.com(), 1);
    EXPECT_FALSE(first.commands().empty());
}

TEST_F(RememberedStateTest, ALinkFolderOfTheSettingsListsItsPortsAndARememberedLinkIsSetUp)
{
    const QTemporaryDir links;
    // Named for this process: the serial port's lock file is named after the link.
    const std::string link =
        links.filePath(QStringLiteral("bench-sensor-%1").arg(QCoreApplication::applicationPid())).toStdString();
    std::filesystem::create_symlink(second.device(), link);
    {
        // QSettings may hold values back until it is synced or destroyed, so the block lets go of
        // it before the start.
        const auto settings = ProgramSettings();
        settings->setValue("port/linkFolder", links.path());
        settings->setValue("port/device", QString::fromStdString(link));
    }
    Program& p = Run(PortMemory::UseRemembered);
    // findText() gives -1 when no entry matches.
    EXPECT_GE(p.main().DropDCom->findText("bench-sensor", Qt::MatchContains), 0);
    // Run() also lists this sensor under its own device, so only the link's path proves that the
    // remembered name was used.
    EXPECT_EQ(platform::ComDevice(p.link.line.com()), link);
    EXPECT_TRUE(first.commands().empty());
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
}

// Exports the strip chart through its menu to path ("": cancels); the folder
// the dialog opened in.
QString ExportStripChart(Program& p, const QString& path)
{
    // Shared, so that the handler can keep it however long it waits for a dialog.
    auto opened = std::make_shared<QString>();
    // Must be waiting before trigger(), which may not return until the dialog has closed.
    WhenFileDialogOpens([opened, path](QFileDialog& dialog) {
        *opened = QDir(dialog.directory()).absolutePath();
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's own.
        static_cast<QDialog&>(dialog).accept();
    });
    p.panel->findChild<QAction*>("actionExportStripCsv")->trigger();
    EXPECT_TRUE(SettleDialogs());
    return *opened;
}

TEST_F(RememberedStateTest, ExportsOpenWhereTheLastRunExportedWhileThatFolderExists)
{
    // Held by pointer so that reset() can delete the folder in mid-test.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString place = QDir(folder->path()).absolutePath();
    // PortMemory::Ignore passes over the port only: the export folder still comes back in the next
    // run.
    EXPECT_EQ(ExportStripChart(Run(PortMemory::Ignore), place + "/strip.csv"), QDir::homePath());
    EXPECT_TRUE(QFileInfo::exists(place + "/strip.csv"));
    EXPECT_EQ(ExportStripChart(Run(PortMemory::Ignore), place + "/again.csv"), place) << "the next run";
    folder.reset();
    EXPECT_EQ(ExportStripChart(Run(PortMemory::Ignore), {}), QDir::homePath()) << "a folder that is gone";
}

TEST(ResetSettings, TheOptionForgetsWhatThePreviousRunsLeft)
{
    // A settings folder of its own keeps the tester's real settings from being read or removed.
    const QTemporaryDir config;
    const QString file = config.filePath("tarnov/tarnov-derar.conf");
    ASSERT_TRUE(QDir().mkpath(config.filePath("tarnov")));
    {
        // INI is also Qt's native format on Unix, so the program reads this file. Leaving the
        // block writes it out before the program starts.
        QSettings left(file, QSettings::IniFormat);
        left.setValue("port/device", "/dev/ttyUSB7");
        left.setValue("stripChart/zoom", 1);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    // The program beside tarnovctl in the build tree.
    program.start(QDir(QFileInfo(QStringLiteral(TARNOVCTL_PATH)).absolutePath() + "/..").absoluteFilePath("src/app/tarnov-derar"),
                  {"--simulate", "--reset-settings", "--exit-after-start"});
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    const std::string said = (program.readAllStandardOutput() + program.readAllStandardError()).toStdString();
    // An exit code means something only after a normal exit, so this is checked too.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(program.exitCode(), 0) << said;
    QSettings after(file, QSettings::IniFormat);
    EXPECT_FALSE(after.contains("port/device"));
    EXPECT_FALSE(after.contains("stripChart/zoom"));
}

}  // namespace
}  // namespace tarnov::testing
