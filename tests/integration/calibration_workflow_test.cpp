// SPDX-License-Identifier: GPL-3.0-or-later
// The two-object calibration on its own context, with POPUP's controls as
// plain widgets and run mode on its live context: the line owner on a pty
// against the simulator; no panels, no Program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/calibration_context.h"
#include "display/run_mode.h"
#include "integration/live_parts.h"
#include "model/calibration_words.h"
#include "model/parameter_ranges.h"
#include "platform/ui/float_field.h"
#include "platform/ui/numeric_readout.h"
#include "platform/ui/word_field.h"

namespace tarnov::testing {
namespace {

// Run mode's view: each measurement drawn runs the user's next step.
class StepsView : public LiveView {
public:
    void Enter(LiveMode) override {}
    void Leave() override {}
    void AllowStart() override {}
    void ShowMeasurement() override
    {
        if (next < steps.size())
            steps[next++]();
    }
    void ShowVideoCycle() override {}

    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
};

class CalibrationWorkflow : public ::testing::Test, protected LiveParts {
protected:
    void SetUp() override
    {
        Open();
        evalMode.addItems({"0", "1", "2", "3"});
        object1.setWord(8000);
        object2.setWord(8060);  // 20 um a unit over 103 to 106
    }

    void TearDown() override { Close(); }

    void Click(int (*callback)(CalibrationContext&, ControlEvent))
    {
        callback(calibration, ControlEvent::Commit);
    }

    // A click that needs the line waits for it in run mode, as the panels make it.
    void ClickOnLine(int (*callback)(CalibrationContext&, ControlEvent))
    {
        link.line.Submit([this, callback] { callback(calibration, ControlEvent::Commit); });
    }

    void Tick(QCheckBox& step, int (*callback)(CalibrationContext&, ControlEvent))
    {
        step.setChecked(true);
        callback(calibration, ControlEvent::ValueChanged);
    }

    StepsView view;
    LiveContext live = ContextWith(view);

    platform::FloatField calSlope, calOffset;
    platform::NumericReadout fitSlope, fitOffset;
    platform::WordField object1, object2;
    QCheckBox step1, step2;
    QPushButton accept1, accept2, doFit, store;
    QComboBox evalMode;
    CalibrationState state;
    bool closed = false;
    CalibrationContext calibration{link, params, description, measurement, state, stopFlag,
                                   {calSlope, calOffset, fitSlope, fitOffset, object1, object2, step1, step2, accept1,
                                    accept2, doFit, store, evalMode},
                                   [this] { PushRUN(live); }, [this] { closed = true; }};
};

// Start, two objects accepted at the live measured values of run mode, the
// fit, the store between two measurements: the sensor's RAM holds the
// words of the fitted line, and the controls are back at rest.
TEST_F(CalibrationWorkflow, TwoObjectsAcceptedInRunModeStoreTheFittedLineInTheSensor)
{
    AnswerMeasurements(sensor, 100);  // Mvalue 101, 102, ...
    view.steps = {
        [] {},  // 101: the calibration has started run mode
        [this] { Tick(step1, CC_CheckStep1); },
        [this] { Click(CC_ButtonAcceptObject1); },  // accepted at 103
        [this] { Tick(step2, CC_CheckStep2); },
        [] {},
        [this] { Click(CC_ButtonAcceptObject2); },  // accepted at 106
        [this] { Click(CC_ButtonDoFit); },
        [this] { ClickOnLine(CC_ButtonSaveCalValues); },
        [this] { CC_BTNStop(live, ControlEvent::LeftClick); },
    };
    CC_ActivateCalibration(calibration, ControlEvent::Commit);

    ASSERT_EQ(view.next, view.steps.size()) << "run mode ended early: " << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(state.pixel, (std::array<double, 2>{103.0, 106.0}));
    EXPECT_EQ(state.umeter, (std::array<double, 2>{8000.0, 8060.0}));
    const std::optional<CalibrationWords> fitted =
        FittedWords(20.0, 8000.0 - 103.0 * 20.0, SlopeMultiplier(0));
    ASSERT_TRUE(fitted);
    const Packet ram = sensor.ram();
    EXPECT_EQ(ram[12], fitted->slope);
    EXPECT_EQ(ram[13], fitted->intersect);
    EXPECT_EQ(params.slope, fitted->slope);
    EXPECT_EQ(params.intersect, fitted->intersect);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "New Calibration values in activated in RAM!"), shown.end());
    for (const QWidget* control : std::initializer_list<const QWidget*>{&accept1, &accept2, &step1, &step2, &doFit,
                                                                        &store})
        EXPECT_FALSE(control->isEnabled()) << "a step control is still offered";
    EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace tarnov::testing
