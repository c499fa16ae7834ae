// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/calibration.h"

#include <initializer_list>
#include <optional>

#include "model/parameter_ranges.h"
#include "app/program.h"
#include "model/calibration_words.h"
#include "display/run_mode.h"
#include "link/sensor_commands.h"
#include "platform/analysis/lin_fit.h"
#include "platform/io/events.h"
#include "platform/ui/control_state.h"
#include "platform/ui/ring.h"

namespace tarnov {
namespace {

constexpr int kCalibrationEvalMode = 2;  // the evaluation mode the ring shows while calibrating
constexpr int kFitDecimals = 4;
constexpr const char* kEqualValuesText = "Fit refused: both objects have the same measured value!";
constexpr const char* kOutOfRangeText = "Fit refused: slope or offset out of the sensor's range!";

// The sensor's reply to a calibration command carries its slope and intersect.
void TakeReportedCalibration(Program& p)
{
    p.params.slope = p.link.pp[0];
    p.params.intersect = p.link.pp[1];
    p.pop().NUMCalSlope->setFloatValue(ShownSlope(p.params.slope, SlopeMultiplier(p.sensor.ccdtype)));
    p.pop().NUMCalOffset->setFloatValue(ShownOffset(p.params.intersect));
}

// Back to Idle: the six step controls dimmed, no step chosen, no object accepted.
void CloseSteps(Program& p)
{
    auto& u = p.pop();
    for (QWidget* control : std::initializer_list<QWidget*>{u.ButtonAcceptObject1, u.ButtonAcceptObject2, u.CheckStep1,
                                                            u.CheckStep2, u.ButtonDoFit, u.ButtonSaveCalValues})
        control->setEnabled(false);
    platform::SetCheckedQuietly(*u.CheckStep1, false);
    platform::SetCheckedQuietly(*u.CheckStep2, false);
    p.calibration.flagstep1 = 0;
    p.calibration.flagstep2 = 0;
}

// Ticking a step's box offers its accept button; unticking offers neither.
void ChooseStep(QCheckBox* step, QCheckBox* otherStep, QPushButton* accept, QPushButton* otherAccept)
{
    const bool chosen = step->isChecked();
    if (chosen)
        platform::SetCheckedQuietly(*otherStep, false);
    accept->setEnabled(chosen);
    otherAccept->setEnabled(false);
}

// Takes the live measured value and the nominal size as pair `index`.
void AcceptObject(Program& p, std::size_t index, const platform::WordField* size, QCheckBox* step,
                  QPushButton* accept)
{
    auto& c = p.calibration;
    c.calstep = static_cast<int>(index) + 1;
    (index == 0 ? c.flagstep1 : c.flagstep2) = 1;
    c.pixel[index] = p.measurement.Mvalue;
    c.umeter[index] = size->word();
    if (c.flagstep1 == 1 && c.flagstep2 == 1)
        p.pop().ButtonDoFit->setEnabled(true);
    step->setEnabled(false);
    accept->setEnabled(false);
    platform::SetCheckedQuietly(*step, false);
}

std::optional<CalibrationWords> WordsOfTheFit(const Program& p)
{
    return FittedWords(p.calibration.slopeval, p.calibration.interval, SlopeMultiplier(p.sensor.ccdtype));
}

void ShowFit(Program& p)
{
    auto& u = p.pop();
    u.NUMFitSlope->setDecimals(kFitDecimals);
    u.NUMFitOffset->setDecimals(kFitDecimals);
    u.NUMFitSlope->setValue(p.calibration.slopeval);
    u.NUMFitOffset->setValue(p.calibration.interval);
}

// A refused fit leaves nothing to store: no older fit stays on show or ready.
void RefuseFit(Program& p, const char* reason)
{
    auto& u = p.pop();
    u.NUMFitSlope->clearValue();
    u.NUMFitOffset->clearValue();
    u.ButtonSaveCalValues->setEnabled(false);
    SetStatus(p.link, reason);
}

void StoreSucceeded(Program& p)
{
    p.calibration.calstep = 0;
    ShowStatus(p.link, "New Calibration values in activated in RAM!");
    TakeReportedCalibration(p);
    p.params.eMode = p.calibration.oldMode;
    platform::SetRingValue(p.main().RINGEvalMode, kCalibrationEvalMode);
    CloseSteps(p);
}

}  // namespace

int CC_ActivateCalibration(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit || !RequestCalibration(p.link, calibration::Start))
        return 0;
    p.calibration.calstep = 0;
    ShowStatus(p.link, "Calibration activated!");
    TakeReportedCalibration(p);
    p.calibration.oldMode = p.params.eMode;
    platform::SetRingValue(p.main().RINGEvalMode, kCalibrationEvalMode);  // eMode follows at the next SEND
    platform::ProcessSystemEvents();
    p.pop().CheckStep1->setEnabled(true);
    p.pop().CheckStep2->setEnabled(true);
    if (p.stop_flag == 1)
        PushRUN(p);  // the steps run inside its loop until the live display stops
    return 0;
}

int CC_DiscardCalibration(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    p.stop_flag = 1;  // a running live display ends after this exchange
    if (RequestCalibration(p.link, calibration::End)) {
        ShowStatus(p.link, "Calibration stopped successfully!");
        TakeReportedCalibration(p);
        p.params.eMode = p.calibration.oldMode;
        platform::SetRingValue(p.main().RINGEvalMode, p.calibration.oldMode);
        platform::ProcessSystemEvents();
    }
    CloseSteps(p);
    p.popup->hide();
    platform::SetCheckedQuietly(*p.main().TOGGBTN_ParaII, false);
    return 0;
}

int CC_CheckStep1(Program& p, ControlEvent event)
{
    auto& u = p.pop();
    if (event == ControlEvent::ValueChanged)
        ChooseStep(u.CheckStep1, u.CheckStep2, u.ButtonAcceptObject1, u.ButtonAcceptObject2);
    return 0;
}

int CC_CheckStep2(Program& p, ControlEvent event)
{
    auto& u = p.pop();
    if (event == ControlEvent::ValueChanged)
        ChooseStep(u.CheckStep2, u.CheckStep1, u.ButtonAcceptObject2, u.ButtonAcceptObject1);
    return 0;
}

int CC_ButtonAcceptObject1(Program& p, ControlEvent event)
{
    auto& u = p.pop();
    if (event == ControlEvent::Commit)
        AcceptObject(p, 0, u.NUMObject1, u.CheckStep1, u.ButtonAcceptObject1);
    return 0;
}

int CC_ButtonAcceptObject2(Program& p, ControlEvent event)
{
    auto& u = p.pop();
    if (event == ControlEvent::Commit)
        AcceptObject(p, 1, u.NUMObject2, u.CheckStep2, u.ButtonAcceptObject2);
    return 0;
}

// Refuses a line that is not defined or whose values its words cannot hold:
// the store stays dimmed, the status line says why.
int CC_ButtonDoFit(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& c = p.calibration;
    p.pop().ButtonDoFit->setEnabled(false);
    if (platform::LinFit(c.pixel.data(), c.umeter.data(), 2, c.zarray.data(), &c.slopeval, &c.interval, &c.mse) !=
        0) {
        RefuseFit(p, kEqualValuesText);
        return 0;
    }
    if (!WordsOfTheFit(p)) {
        RefuseFit(p, kOutOfRangeText);
        return 0;
    }
    ShowFit(p);
    p.pop().ButtonSaveCalValues->setEnabled(true);
    return 0;
}

int CC_ButtonSaveCalValues(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    const std::optional<CalibrationWords> words = WordsOfTheFit(p);
    if (!words) {  // the sensor type changed since the fit
        p.pop().ButtonSaveCalValues->setEnabled(false);
        SetStatus(p.link, kOutOfRangeText);
        return 0;
    }
    p.params.slope = words->slope;
    p.params.intersect = words->intersect;
    if (StoreCalibration(p.link, words->slope, words->intersect))
        StoreSucceeded(p);
    else
        p.pop().ButtonSaveCalValues->setEnabled(false);
    platform::ProcessSystemEvents();
    return 0;
}

}  // namespace tarnov
