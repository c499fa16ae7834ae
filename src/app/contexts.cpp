// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contexts.h"

#include "app/live_view.h"
#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/run_mode.h"
#include "platform/ui/control_state.h"

namespace tarnov {

// Builds the narrow contexts that the features work on, mostly as references into the program's
// parts, so a context sees later changes and must not outlive the program. Controls come from the
// main panel and the popup, and some are handed to more than one context. Where a feature must
// start something outside its reach, it gets a callback that captures the program and makes what
// it needs when called.
BrandingHeader HeaderOf(Program& p)
{
    return {*p.main().DECOHeader, *p.main().PICLogo, p.szSoftName, p.szSoftVersion};
}

CalibrationContext CalibrationOf(Program& p)
{
    auto& u = p.pop();
    CalibrationControls controls{*u.NUMCalSlope,         *u.NUMCalOffset,          *u.NUMFitSlope, *u.NUMFitOffset,
                                 *u.NUMObject1,          *u.NUMObject2,            *u.CheckStep1,  *u.CheckStep2,
                                 *u.ButtonAcceptObject1, *u.ButtonAcceptObject2,   *u.ButtonDoFit,
                                 *u.ButtonSaveCalValues, *p.main().RINGEvalMode};
    // Filled by position, so the order must match the fields of CalibrationContext.
    return {p.link,
            p.params,
            p.sensor,
            p.measurement,
            p.calibration,
            p.stop_flag,
            controls,
            [&p] {
                // Made when the callback runs, not when the calibration context is built, so
                // p.liveView need not exist before then.
                LiveContext live = LiveOf(p);
                PushRUN(live);
            },
            [&p] {
                // The popup and its toggle button on the main panel change together, so that the
                // button does not stay pressed with the popup gone.
                p.popup->hide();
                platform::SetCheckedQuietly(*p.main().TOGGBTN_ParaII, false);
            }};
}

TeachContext TeachOf(Program& p)
{
    return {p.link, [&p] { PushGET(p, RAM); }};
}

DisplayContext DisplayOf(Program& p)
{
    auto& m = p.main();
    auto& u = p.pop();
    // CheckStep1 and CheckStep2 are the same controls that CalibrationOf hands out, so display and
    // calibration share their state.
    MeasurementReadouts readouts{*m.NUMUmValueReadout, *m.NUMLedgeReadout,  *m.NUMRedgeReadout, *m.NUMMvalueReadout,
                                 *m.NUMMvalueReadout2, *m.NUMTolReadout,    *m.NUMAnaMaxReadout, *m.NUMAnaMinReadout,
                                 *u.NUMObject1Readout, *u.NUMObject2Readout, *u.CheckStep1,      *u.CheckStep2};
    DisplayEditors editors{*m.NEDITEdgeLeft, *m.NEDITEdgeRight, *m.NEDITTolerance, *m.NUMVideoThreshold, *m.BTNFreeze};
    return {p.params,     p.sensor,    p.measurement, p.video,      p.arrayNORM, p.stripTimes, p.graphFreeze,
            *m.GRAPHBar,  *m.STRIPRaw, *m.GRAPHVideo, *m.SWITCHZoom, readouts,   editors};
}

LiveContext LiveOf(Program& p)
{
    // The live view is dereferenced here, so it must have been made before the first call.
    return {p.link, p.params, p.sensor, p.measurement, p.video, p.measurementLog, p.measurementSinks, p.stop_flag,
            *p.liveView};
}

}  // namespace tarnov
