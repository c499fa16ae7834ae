// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/calibration.h"

#include <initializer_list>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "calibration/calibration_context.h"
#include "link/sensor_commands.h"
#include "model/calibration_words.h"
#include "model/parameter_ranges.h"
#include "model/readout_ranges.h"
#include "platform/analysis/lin_fit.h"
#include "platform/io/events.h"
#include "platform/ui/control_state.h"
#include "platform/ui/float_field.h"
#include "platform/ui/numeric_readout.h"
#include "platform/ui/ring.h"
#include "platform/ui/word_field.h"

namespace tarnov {
namespace {

// Runs the two-object calibration as a chain of control callbacks sharing one CalibrationContext.
// Activation asks the sensor to start and enables the step boxes. Each accepted object stores a
// pair of live measured value and nominal size; once both are in, the fit button opens, and a line
// the sensor's words can hold opens the store button. A successful store, or a discard the sensor
// answers, puts the former evaluation mode back into the parameters. The enabled state of the
// controls carries the order of the steps, so changes to it alter what the user can do next.
constexpr int kCalibrationEvalMode = 2;  // the evaluation mode the ring shows while calibrating
constexpr int kFitDecimals = 4;
constexpr const char* kEqualValuesText = "Fit refused: both objects have the same measured value!";
constexpr const char* kOutOfRangeText = "Fit refused: slope or offset out of the sensor's range!";

// The sensor's reply to a calibration command carries its slope and intersect.
void TakeReportedCalibration(CalibrationContext& c)
{
    // Valid only straight after a successful request or store, while the link still holds that
    // reply. The parameters keep the raw words; the fields show them converted, the slope with a
    // multiplier that depends on the sensor type.
    c.params.slope = c.link.pp[0];
    c.params.intersect = c.link.pp[1];
    c.controls.calSlope.setFloatValue(ShownSlope(c.params.slope, SlopeMultiplier(c.sensor.ccdtype)));
    c.controls.calOffset.setFloatValue(ShownOffset(c.params.intersect));
}

// Back to Idle: the six step controls dimmed, no step chosen, no object accepted.
void CloseSteps(CalibrationContext& c)
{
    auto& u = c.controls;
    for (QWidget* control : std::initializer_list<QWidget*>{&u.accept1, &u.accept2, &u.step1, &u.step2, &u.doFit,
                                                            &u.store})
        control->setEnabled(false);
    platform::SetCheckedQuietly(u.step1, false);
    platform::SetCheckedQuietly(u.step2, false);
    // Left set, these flags would let the first object accepted in the next calibration open the
    // fit button without the second.
    c.state.flagstep1 = 0;
    c.state.flagstep2 = 0;
}

// Ticking a step's box offers its accept button; unticking offers neither.
void ChooseStep(QCheckBox& step, QCheckBox& otherStep, QPushButton& accept, QPushButton& otherAccept)
{
    const bool chosen = step.isChecked();
    if (chosen)
        platform::SetCheckedQuietly(otherStep, false);
    // At most one accept button is open at a time. With box 1 ticked, ticking box 2 unticks box 1,
    // opens accept 2 and dims accept 1.
    accept.setEnabled(chosen);
    otherAccept.setEnabled(false);
}

// Takes the live measured value and the nominal size as pair `index`.
void AcceptObject(CalibrationContext& c, std::size_t index, const platform::WordField& size, QCheckBox& step,
                  QPushButton& accept)
{
    auto& state = c.state;
    // The step is counted from 1 and the arrays from 0: index 0 gives calstep 1, index 1 gives 2.
    state.calstep = static_cast<int>(index) + 1;
    (index == 0 ? state.flagstep1 : state.flagstep2) = 1;
    state.pixel[index] = c.measurement.Mvalue;
    state.umeter[index] = size.word();
    // The objects may be accepted in either order; whichever comes second opens the fit.
    if (state.flagstep1 == 1 && state.flagstep2 == 1)
        c.controls.doFit.setEnabled(true);
    step.setEnabled(false);
    accept.setEnabled(false);
    platform::SetCheckedQuietly(step, false);
}

// Gives none when the fitted line does not fit the sensor's words. The result depends on the
// present sensor type, so the fit and the store each ask anew.
std::optional<CalibrationWords> WordsOfTheFit(const CalibrationContext& c)
{
    return FittedWords(c.state.slopeval, c.state.interval, SlopeMultiplier(c.sensor.ccdtype));
}

// Called only once WordsOfTheFit has accepted the line; a refused one goes to RefuseFit instead.
void ShowFit(CalibrationContext& c)
{
    auto& u = c.controls;
    u.fitSlope.setValue(c.state.slopeval);
    u.fitOffset.setValue(c.state.interval);
}

// A refused fit leaves nothing to store: no older fit stays on show or ready.
void RefuseFit(CalibrationContext& c, const char* reason)
{
    c.controls.fitSlope.clearValue();
    c.controls.fitOffset.clearValue();
    c.controls.store.setEnabled(false);
    SetStatus(c.link, reason);
}

void StoreSucceeded(CalibrationContext& c)
{
    c.state.calstep = 0;
    ShowStatus(c.link, "New Calibration values in activated in RAM!");
    // The parameters now take what the sensor reports in its reply, in place of the words that
    // were sent.
    TakeReportedCalibration(c);
    c.params.eMode = c.state.oldMode;
    platform::SetRingValue(&c.controls.evalMode, kCalibrationEvalMode);
    CloseSteps(c);
}

}  // namespace

int CC_ActivateCalibration(CalibrationContext& c, ControlEvent event)
{
    // The request goes out only on a commit, as the test stops at the first true condition. If the
    // sensor does not confirm, nothing has been changed yet.
    if (event != ControlEvent::Commit || !RequestCalibration(c.link, calibration::Start))
        return 0;
    c.state.calstep = 0;
    ShowStatus(c.link, "Calibration activated!");
    TakeReportedCalibration(c);
    // Has to be kept before the mode changes: storing and discarding both restore the parameters
    // from it.
    c.state.oldMode = c.params.eMode;
    platform::SetRingValue(&c.controls.evalMode, kCalibrationEvalMode);  // eMode follows at the next SEND
    platform::ProcessSystemEvents();
    c.controls.step1.setEnabled(true);
    c.controls.step2.setEnabled(true);
    // A stop flag of 1 means that no live display is running, so one is started to supply measured
    // values. Otherwise the running one serves and no second loop is nested in it.
    if (c.stopFlag == 1)
        c.startRunMode();  // the steps run inside its loop until the live display stops
    return 0;
}

// The steps and the panel close even if the sensor does not answer; only the reported values and
// the former mode depend on its reply.
int CC_DiscardCalibration(CalibrationContext& c, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    c.stopFlag = 1;  // a running live display ends after this exchange
    if (RequestCalibration(c.link, calibration::End)) {
        ShowStatus(c.link, "Calibration stopped successfully!");
        TakeReportedCalibration(c);
        c.params.eMode = c.state.oldMode;
        platform::SetRingValue(&c.controls.evalMode, c.state.oldMode);
        platform::ProcessSystemEvents();
    }
    CloseSteps(c);
    c.closePanel();
    return 0;
}

int CC_CheckStep1(CalibrationContext& c, ControlEvent event)
{
    auto& u = c.controls;
    if (event == ControlEvent::ValueChanged)
        ChooseStep(u.step1, u.step2, u.accept1, u.accept2);
    return 0;
}

int CC_CheckStep2(CalibrationContext& c, ControlEvent event)
{
    auto& u = c.controls;
    // The same as for step 1 with the roles swapped: the box that changed always comes first, with
    // its own accept button.
    if (event == ControlEvent::ValueChanged)
        ChooseStep(u.step2, u.step1, u.accept2, u.accept1);
    return 0;
}

int CC_ButtonAcceptObject1(CalibrationContext& c, ControlEvent event)
{
    auto& u = c.controls;
    if (event == ControlEvent::Commit)
        AcceptObject(c, 0, u.object1, u.step1, u.accept1);
    return 0;
}

int CC_ButtonAcceptObject2(CalibrationContext& c, ControlEvent event)
{
    auto& u = c.controls;
    if (event == ControlEvent::Commit)
        AcceptObject(c, 1, u.object2, u.step2, u.accept2);
    return 0;
}

// Refuses a line that is not defined or whose values its words cannot hold:
// the store stays dimmed, the status line says why.
int CC_ButtonDoFit(CalibrationContext& c, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& s = c.state;
    c.controls.doFit.setEnabled(false);
    // Fits size against measured value through the two pairs. Measured values 100 and 300 with
    // sizes 1000 and 5000 give slope 4000 / 200 = 20 and offset 1000 - 20 * 100 = -1000. Equal
    // measured values leave no slope to compute.
    if (platform::LinFit(s.pixel.data(), s.umeter.data(), 2, s.zarray.data(), &s.slopeval, &s.interval, &s.mse) !=
        0) {
        RefuseFit(c, kEqualValuesText);
        return 0;
    }
    if (!WordsOfTheFit(c)) {
        RefuseFit(c, kOutOfRangeText);
        return 0;
    }
    ShowFit(c);
    // The only place that opens the store button, so a store always follows an accepted fit.
    c.controls.store.setEnabled(true);
    return 0;
}

int CC_ButtonSaveCalValues(CalibrationContext& c, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    const std::optional<CalibrationWords> words = WordsOfTheFit(c);
    if (!words) {  // the sensor type changed since the fit
        c.controls.store.setEnabled(false);
        SetStatus(c.link, kOutOfRangeText);
        return 0;
    }
    c.params.slope = words->slope;
    c.params.intersect = words->intersect;
    if (StoreCalibration(c.link, words->slope, words->intersect))
        StoreSucceeded(c);
    else
        c.controls.store.setEnabled(false);
    platform::ProcessSystemEvents();
    return 0;
}

// The slope's range comes from the sensor description, so this has to run again when the sensor
// changes; the offset's range is the same for all.
void SizeFitReadouts(CalibrationControls& controls, const SensorDescription& sensor)
{
    const ValueRange slopes = FittedSlopeRange(sensor);
    const ValueRange offsets = FittedOffsetRange();
    controls.fitSlope.setDecimals(kFitDecimals);
    controls.fitOffset.setDecimals(kFitDecimals);
    controls.fitSlope.setValueRange(slopes.lowest, slopes.highest);
    controls.fitOffset.setValueRange(offsets.lowest, offsets.highest);
}

}  // namespace tarnov
