// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "model/parameter_ranges.h"
#include "model/sensor_text.h"
#include "platform/ui/ring.h"
#include "platform/ui/text_box.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using StartUp = ProgramTest;

// Apart from the version, the sensor keeps the simulator's defaults.
sim::SensorConfig WithFirmware(std::uint16_t softversion)
{
    sim::SensorConfig config;
    config.softversion = softversion;
    return config;
}

TEST_F(StartUp, SendsLineCheckHardwareGetAndFirmwareRequestInThatOrder)
{
    SimulatedSensor sensor;
    Start({sensor.device()});

    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    const auto requests = sensor.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The data words begin at byte 4, so this is the request's first word.
    EXPECT_EQ(ReadWord(requests[1], 4), 170) << "the hardware request carries the line check's sync word";
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
    EXPECT_TRUE(p().panel->isVisible());
    EXPECT_FALSE(p().popup->isVisible());
}

TEST_F(StartUp, GetRequestCarriesDeltaTolOrTrigModeByTheSensorsFirmware)
{
    // The two fields get different values, so the word sent tells which one was used: firmware 239
    // gets DeltaTol's 3, firmware 240 gets TrigMode's 2.
    for (const auto& [softversion, expected] : {std::pair{239, 3}, std::pair{240, 2}}) {
        SimulatedSensor sensor(WithFirmware(static_cast<std::uint16_t>(softversion)));
        UsePorts({sensor.device()});
        // Built by hand instead of through Start(), because the fields must be set before start-up
        // sends the get request.
        Program program;
        program.main().NUMDeltaTol->setWord(3);
        platform::SetRingValue(program.main().RINGTrigMode, 2);
        StartProgram(program);
        const auto requests = sensor.requests();
        ASSERT_EQ(requests.size(), 4u);
        // Word 15, counted from 0, at two bytes a word: byte 4 + 2 * 15 = 34. requests[2] is the
        // get, third in the set-up's order.
        EXPECT_EQ(ReadWord(requests[2], 4 + 2 * 15), expected) << "firmware " << softversion;
        // The next pass lists a new sensor as port 1, so this one is closed first.
        platform::CloseCom(1);
    }
}

TEST_F(StartUp, ShowsTheSensorsParameterSetAndDescriptionOnBothPanels)
{
    SimulatedSensor sensor;
    // A copy: the changes reach the sensor with setRam(), which must come before Start() fetches
    // the set.
    Packet ram = sensor.ram();
    ram[0] = 1001;   // out of range: shown as 500
    ram[8] = 777;    // tVal
    ram[12] = 2048;  // slope 2.0
    ram[13] = 29000; // offset -1000
    sensor.setRam(ram);
    Start({sensor.device()});

    auto& m = p().main();
    EXPECT_EQ(m.NUMPower->word(), 500);
    EXPECT_EQ(m.NUMTargetValue->word(), 777);
    EXPECT_EQ(m.NUMVideoThreshold->word(), ram[2]);
    EXPECT_EQ(m.NEDITEdgeRight->word(), ram[7]);
    EXPECT_EQ(m.NUMTolReadout->value(), ram[9]);
    EXPECT_FLOAT_EQ(p().pop().NUMCalSlope->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ(p().pop().NUMCalOffset->floatValue(), -1000.0f);
    // The program holds the corrected 500 as well, so the panel and the parameter set agree.
    EXPECT_EQ(p().params.power, 500);

    EXPECT_EQ(platform::TextBoxLine(p().pop().TEXTHardwareInfo, 0), "CCD-SENSOR:1024 pixel; 2048 subpixel");
    EXPECT_EQ(platform::TextBoxLine(p().pop().TEXTHardwareInfo, 1), QString::fromUtf8("8.0mm working range; 4µm resolution"));
    EXPECT_EQ(p().sensor.ccdvirtpixel, 2048);
    // Subpixels count from 1, so 2048 of them end the axis at 2048.
    EXPECT_EQ(p().main().GRAPHVideo->axisRange(platform::GraphAxis::X), (std::pair<double, double>{1.0, 2048.0}));
}

TEST_F(StartUp, WithoutSensorTimesOutOnTheLineCheckAndStillOpensWithoutBurningACore)
{
    // This port opens but nobody answers, so start-up gets as far as the line check, unlike a port
    // that cannot be opened.
    SilentPty nobody;
    const double wallStart = platform::Timer();
    const double cpuStart = ProcessCpuSeconds();
    Start({nobody.device()});
    const double wall = platform::Timer() - wallStart;
    const double cpu = ProcessCpuSeconds() - cpuStart;

    EXPECT_EQ(p().main().TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_TRUE(p().panel->isVisible());
    EXPECT_GE(wall, 1.5) << "the line check waits its whole limit";
    // If the start takes 2 s, up to 0.5 s of processor time may be used; a busy wait would take
    // nearly the whole 2 s.
    EXPECT_LT(cpu, 0.25 * wall) << "the wait sleeps instead of spinning";
    // No set came from a sensor, so these values can only be the panel's.
    EXPECT_EQ(p().params.power, p().main().NUMPower->word()) << "the parameter set holds the panel's values";
}

TEST_F(StartUp, PortErrorsAreShownAndNoLineCheckIsMade)
{
    platform::SetPortDirectory({});
    Program program;
    StartProgram(program);
    EXPECT_EQ(program.main().TEXTStatus->text(), "No serial port found");

    // Listed but without a device behind it, which gives another message than an empty list. The
    // first program is still alive but holds no port.
    UsePorts({"/dev/does-not-exist-tarnov"});
    Program second;
    StartProgram(second);
    EXPECT_EQ(second.main().TEXTStatus->text(), "Cannot open port");
}

TEST_F(StartUp, FirmwareTextOfAll72CharactersIsShownWhole)
{
    sim::SensorConfig config;
    // 71 letters and one byte make 72. A lone B5 is the micro sign in Latin-1 but invalid in
    // UTF-8, so the last character also tests the decoding.
    config.firmwareText = std::string(71, 'F') + "\xB5";
    SimulatedSensor sensor(config);
    Start({sensor.device()});
    EXPECT_EQ(p().main().TEXTStatus->text(), QString(71, 'F') + QChar(0xB5));
}

// The built program, found beside tarnovctl in the build tree.
QString BuiltProgram(const char* pathInBuild)
{
    // absolutePath() is the folder tarnovctl lies in and "/.." the one above, so tarnovctl must
    // lie one folder below the top of the build tree.
    return QDir(QFileInfo(QStringLiteral(TARNOVCTL_PATH)).absolutePath() + "/..").absoluteFilePath(pathInBuild);
}

// --exit-after-start checks an installation: it fails when start-up had no port.
TEST(StartUpCheck, ExitAfterStartFailsWhenThePortCannotBeSetUp)
{
    const QString program = BuiltProgram("src/app/tarnov-derar");
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    SimulatedSensor sensor;
    struct Case {
        const char* name;
        QString device;
        int status;
        std::string out;
    };
    // Standard output is compared whole: it carries the firmware text on success and the port
    // error on failure, each with one line end.
    const std::vector<Case> cases{
        {"a sensor answers", QString::fromStdString(sensor.device()), 0, sim::SensorConfig{}.firmwareText + "\n"},
        {"no such device", "/dev/tarnov-no-such-port", 1, "Cannot open port\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess run;
        run.start(program, {"--port", c.device, "--exit-after-start"});
        // waitForFinished() does not run the test's event loop, so the simulated sensor has to
        // answer without it.
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.status) << run.readAllStandardError().toStdString();
        EXPECT_EQ(run.readAllStandardOutput().toStdString(), c.out);
    }
}

}  // namespace
}  // namespace tarnov::testing

#include <QLabel>

namespace tarnov::testing {
namespace {

// The header names the version the build gives every program and the package.
TEST_F(StartUp, HeaderShowsTheOneVersion)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // The two literals are joined at compile time, so TARNOV_VERSION must itself be a string
    // literal.
    EXPECT_EQ(p().szSoftVersion, "Version " TARNOV_VERSION);
    QStringList texts;
    // Searches all labels under the header, so the test depends on neither their object names nor
    // their order.
    for (const QLabel* label : p().main().DECOHeader->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Version " TARNOV_VERSION))) << texts.join('|').toStdString();
}

}  // namespace
}  // namespace tarnov::testing
