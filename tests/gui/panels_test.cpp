// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <set>

#include "app/panel_callbacks.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using Panels = ProgramTest;

// The panels are checked on a Program that is only constructed, never started, so the controls,
// accessible names and tooltips must exist before any port is opened. Controls are found by Qt
// object name, so renaming one means changing this list too.
TEST_F(Panels, EveryControlIsThereNamedLabelledAndExplained)
{
    Program program;
    const std::vector<std::pair<QWidget*, std::vector<const char*>>> panels{
        {program.panel.get(),
         {"DropDCom", "LEDLink", "TOGGBTN_ParaII", "TEXTStatus", "DECOHeader", "PICLogo", "NUMPower", "NUMVideoThreshold",
          "NUMTargetValue", "NEDITTolerance", "NUMDeltaTol", "NUMAverage", "NEDITEdgeLeft", "NEDITEdgeRight",
          "RINGRs232Mode", "RINGAnaMode", "RINGPolarity", "RINGEvalMode", "DROPHardwareMode", "RINGTrigMode",
          "SWITCHOpMode", "RBTRam", "RBTEeprom", "RBTFile", "BTNGet", "BTNSend", "BTNRun", "BTNStop", "BTNVideo",
          "BTNGroup3", "NUMLedgeReadout", "NUMRedgeReadout", "NUMMvalueReadout", "NUMMvalueReadout2",
          "NUMTolReadout", "NUMAnaMaxReadout", "NUMAnaMinReadout", "NUMUmValueReadout", "GRAPHBar", "GRAPHVideo",
          "STRIPRaw", "SWITCHZoom", "ButtonTeach", "ButtonReset", "BTNFreeze", "BTNVideoFullRange"}},
        {program.popup.get(),
         {"TEXTHardwareInfo", "ActivateCalibration", "DiscardCalibration", "ButtonAcceptObject1",
          "ButtonAcceptObject2", "ButtonDoFit", "ButtonSaveCalValues", "CheckStep1", "CheckStep2", "NUMObject1",
          "NUMObject2", "NUMObject1Readout", "NUMObject2Readout", "NUMFitSlope", "NUMFitOffset", "NUMCalSlope",
          "NUMCalOffset"}},
    };
    // These three are exempt from the tooltip check only; they still need an accessible name.
    const std::set<std::string> decorations{"DECOHeader", "PICLogo", "TEXTStatus"};
    for (const auto& [panel, names] : panels) {
        for (const char* name : names) {
            // findChild searches the whole widget tree below the panel. A missing name ends the
            // test there, because the following checks dereference the pointer.
            auto* control = panel->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_FALSE(control->accessibleName().isEmpty()) << name << " has no accessible name";
            if (!decorations.count(name)) {
                EXPECT_FALSE(control->toolTip().isEmpty()) << name << " has no tooltip";
            }
        }
    }
}

TEST_F(Panels, ToggleShowsPopupAndItsCloseBoxClearsTheToggle)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& toggle = *p().main().TOGGBTN_ParaII;
    Click(&toggle);
    EXPECT_TRUE(p().popup->isVisible());
    p().pop().NUMObject1->setWord(1234);

    // Closing must also clear the toggle: if it stayed checked, the next click would uncheck it
    // instead of bringing the popup back. The 1234 entered before shows that the popup's contents
    // outlive the close.
    p().popup->close();
    EXPECT_FALSE(p().popup->isVisible());
    EXPECT_FALSE(toggle.isChecked());

    Click(&toggle);
    EXPECT_TRUE(p().popup->isVisible());
    EXPECT_EQ(p().pop().NUMObject1->word(), 1234) << "POPUP comes back unchanged";
}

TEST_F(Panels, HardwareModeRuleFollowsOnlyTheUsersCommit)
{
    SimulatedSensor sensor;
    Packet ram = sensor.ram();
    // Word 11 of the sensor's RAM is the one that reaches DROPHardwareMode. It is set before Start
    // because the start-up GET reads it.
    ram[11] = 3;
    sensor.setRam(ram);
    Start({sensor.device()});
    auto& m = p().main();
    EXPECT_FALSE(m.NEDITTolerance->isEnabled()) << "mode 3 from the start-up GET dims at once";

    ram[11] = 0;
    sensor.setRam(ram);
    Click(m.BTNGet);
    EXPECT_EQ(platform::GetRingValue(m.DROPHardwareMode), 0);
    EXPECT_FALSE(m.NEDITTolerance->isEnabled()) << "a GET does not apply the rule";

    // The ring stands at 0 after the GET, so the first Down gives 1 and the second gives 2.
    // Tolerance is still dimmed in mode 1, so only mode 2 proves that a user's choice applies the
    // rule.
    m.DROPHardwareMode->setFocus();
    QTest::keyClick(m.DROPHardwareMode, Qt::Key_Down);  // the user picks mode 1
    EXPECT_FALSE(m.NEDITTolerance->isEnabled());
    QTest::keyClick(m.DROPHardwareMode, Qt::Key_Down);  // mode 2
    EXPECT_TRUE(m.NEDITTolerance->isEnabled());
}

TEST_F(Panels, ClosingThePanelStopsLiveModesAndClosesThePort)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Cleared first, so that the 1 expected afterwards can only come from closing the panel. The
    // port is likewise confirmed open before the close.
    p().stop_flag = 0;
    ASSERT_TRUE(platform::IsComOpen(1));
    p().panel->close();
    EXPECT_EQ(p().stop_flag, 1);
    EXPECT_FALSE(platform::IsComOpen(1));
}

TEST_F(Panels, ThresholdLineFollowsTheFieldAtOnceOverPhysicalPixels)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    auto& video = *m.GRAPHVideo;
    // Curve 0 is the video line and curve 1 the threshold line; both must exist before they are
    // read by index.
    ASSERT_EQ(video.curveCount(), 2);
    EXPECT_EQ(video.curvePoints(1).front().y(), sensor.ram()[2]) << "after the GET: the sensor's threshold";
    EXPECT_EQ(video.curvePoints(1).back().x(), 8.0 * 255) << "virtual pixels of a 2048 line";

    // Selecting the old text makes the typed digits replace it rather than join it, and Return
    // commits the value.
    m.NUMVideoThreshold->setFocus();
    m.NUMVideoThreshold->selectAll();
    QTest::keyClicks(m.NUMVideoThreshold, "300");
    QTest::keyClick(m.NUMVideoThreshold, Qt::Key_Return);

    const auto line = video.curvePoints(1);
    // The line has 256 points numbered from 0, so the last x is the spacing times 255: 8 * 255 =
    // 2040 after the GET, 4 * 255 = 1020 after the edit.
    ASSERT_EQ(line.size(), 256u);
    for (const QPointF& point : line)
        ASSERT_EQ(point.y(), 300.0);
    EXPECT_EQ(line.back().x(), 4.0 * 255) << "physical pixels of a 1024-pixel CCD";
    EXPECT_EQ(video.curvePoints(0).front().y(), 0.0) << "no video line read yet";
    EXPECT_EQ(video.curveColour(1), 0x008000u);
    EXPECT_NE(p().params.vThd, 300) << "the parameter follows only when the panel is read";
}

}  // namespace
}  // namespace tarnov::testing
