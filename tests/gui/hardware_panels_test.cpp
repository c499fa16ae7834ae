// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/parameter_rows.h"
#include "platform/ui/text_box.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using HardwarePanels = ProgramTest;

// Starts the program with simulated sensors of several types and firmware versions, and checks how
// the panels adapt to the description the sensor sends. Config fills in that description, the
// program asks for it while it starts, and the tests look at rows, labels, limits and scales once
// Start has returned. The last two tests alter or suppress the answer to the hardware request
// through the simulator's answer hook, to show what still happens when the description is
// unusable.
sim::SensorConfig Config(std::uint16_t type, std::uint16_t softversion, std::uint16_t hwtype = 0)
{
    sim::SensorConfig c;
    c.ccdtype = type;
    c.softversion = softversion;
    c.hwtype = hwtype;
    c.ccdresolution = 0;
    return c;
}

bool RowShown(Program& p, QWidget* field)
{
    return IsParameterRowVisible(p.main(), field);
}

TEST_F(HardwarePanels, Type1ShowsDeltaTolOrTrigModeByFirmwareAndDimsSerialMode)
{
    // The two versions lie on either side of the change at 240: below it the row of NUMDeltaTol is
    // shown, from it on that of RINGTrigMode, and never both.
    for (const auto& [softversion, trigShown] : {std::pair{239, false}, std::pair{240, true}}) {
        SimulatedSensor sensor(Config(1, static_cast<std::uint16_t>(softversion), 80));
        Program& p = Start({sensor.device()});
        EXPECT_EQ(RowShown(p, p.main().RINGTrigMode), trigShown) << softversion;
        EXPECT_EQ(RowShown(p, p.main().NUMDeltaTol), !trigShown) << softversion;
        EXPECT_FALSE(p.main().RINGRs232Mode->isEnabled());
        EXPECT_EQ(p.main().SWITCHOpMode->onText(), "HI-GAIN");
        // Ends the program while its sensor still exists, as the sensor goes at the end of each
        // pass. GoogleTest calls TearDown once more after the test body, so it has to bear a
        // second call.
        TearDown();
    }
}

TEST_F(HardwarePanels, Type102Firmware230DimsTheSwitchAndRelabelsDeltaTol)
{
    SimulatedSensor sensor(Config(102, 230));
    Program& p = Start({sensor.device()});
    auto& m = p.main();
    EXPECT_FALSE(m.SWITCHOpMode->isEnabled());
    EXPECT_EQ(m.label_NUMDeltaTol->text(), "OFFSET-VALUE");
    EXPECT_EQ(m.NUMDeltaTol->minimum(), 950);
    EXPECT_EQ(m.NUMDeltaTol->maximum(), 1000);
    EXPECT_EQ(m.SWITCHOpMode->onText(), "HI-GAIN") << "labels unchanged for firmware 230";
    // Lines of the text box count from 0, so this is the second. The text is compared as it
    // stands, decimal comma and point included, and is decoded from UTF-8 for the micro sign.
    EXPECT_EQ(platform::TextBoxLine(p.pop().TEXTHardwareInfo, 1),
              QString::fromUtf8("Working-Range: 48,8mm, Resolution: 31.75µm (subpixel x2)"));
}

TEST_F(HardwarePanels, Type3ScalesTheStripChartToItsPixels)
{
    sim::SensorConfig c = Config(3, 200);
    // The sensor's own pixel count has to reach both the chart's scale and pixE.
    c.ccdmaxpixel = 512;
    SimulatedSensor sensor(c);
    Program& p = Start({sensor.device()});
    EXPECT_EQ(p.main().STRIPRaw->leftAxisRange(), (std::pair<double, double>{0.0, 512.0}));
    EXPECT_EQ(p.sensor.pixE, 512);
}

TEST_F(HardwarePanels, UnknownTypeShowsNoInformation)
{
    SimulatedSensor sensor(Config(0, 100));
    Program& p = Start({sensor.device()});
    EXPECT_EQ(platform::TextBoxLine(p.pop().TEXTHardwareInfo, 0), "CCD-SENSOR: no information avialable!");
    // With no known type the program still needs a full scale for its values, and the switch has
    // another label than with types 1 and 102 above.
    EXPECT_EQ(p.sensor.YMAXADC, 1024);
    EXPECT_EQ(p.main().SWITCHOpMode->onText(), "ADC-CNV");
}

TEST_F(HardwarePanels, ReplyWithAnotherEchoStoresTheWordsButAdaptsNothing)
{
    SimulatedSensor sensor(Config(104, 230));
    sensor.server().SetAnswerHook([](const Frame& request, std::vector<std::uint8_t> answer) {
        // Only the hardware answer is altered, and only in its fourth byte; the words behind it
        // stay right, which is why ccdtype can still be checked.
        if (FrameCommand(request) == cmd::Hardware)
            answer[3] = 7;
        return answer;
    });
    Program& p = Start({sensor.device()});
    EXPECT_EQ(p.sensor.ccdtype, 104) << "the words are stored before the echo is looked at";
    // The last element of the table, still at zero, stands for the steps that would have followed
    // an accepted answer.
    EXPECT_EQ(p.sensor.xArray8[255], 0.0) << "nothing further changes";
    EXPECT_EQ(platform::TextBoxLine(p.pop().TEXTHardwareInfo, 0), "No sensor description read yet.");
    // The same four commands in the same order as when the hardware request gets no answer at all:
    // a refused reply does not stop the start.
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(p.main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
}

TEST_F(HardwarePanels, SilentHardwareRequestStillLetsGetAndFirmwareRun)
{
    SimulatedSensor sensor;
    // An empty answer leaves the request without a reply; all others pass unchanged.
    sensor.server().SetAnswerHook([](const Frame& request, std::vector<std::uint8_t> answer) {
        return FrameCommand(request) == cmd::Hardware ? std::vector<std::uint8_t>{} : answer;
    });
    Program& p = Start({sensor.device()});
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(p.main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
    // The first word of the sensor's memory shows in the panel, so the values were fetched and
    // displayed after the silent request.
    EXPECT_EQ(p.main().NUMPower->word(), sensor.ram()[0]);
}

}  // namespace
}  // namespace tarnov::testing
