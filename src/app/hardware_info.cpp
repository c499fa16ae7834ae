// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hardware_info.h"

#include <QString>

#include "app/contexts.h"
#include "app/parameter_rows.h"
#include "app/program.h"
#include "calibration/calibration.h"
#include "display/readout_widths.h"
#include "model/sensor_text.h"
#include "platform/ui/text_box.h"

namespace tarnov {
namespace {

// Fits the panels to the sensor held in p.sensor and to its optional type row. ApplyHardwareReply
// sets the video graph's axis, then the readout widths, then hands the row to ApplySensorProfile,
// which changes just what the row asks for. Texts of the row pass through FromSensorText, which
// turns code page 1252 into the UTF-8 that QString expects.
QString FromSensorText(const std::string& cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

}  // namespace

bool ApplyHardwareReply(Program& p, const std::optional<SensorTypeProfile>& profile)
{
    if (!profile)
        return false;
    // p.sensor must already hold the new description here: this scale, the readout widths and the
    // strip chart's axis are all taken from it.
    p.main().GRAPHVideo->SetAxisScalingMode(platform::GraphAxis::X, 1.0, p.sensor.ccdvirtpixel);
    SizeReadoutsForSensor(p);
    ApplySensorProfile(p, *profile);
    return true;
}

void SizeReadoutsForSensor(Program& p)
{
    DisplayContext display = DisplayOf(p);
    SizeMeasurementReadouts(display.readouts, p.sensor);
    CalibrationContext calibration = CalibrationOf(p);
    SizeFitReadouts(calibration.controls, p.sensor);
}

void ApplySensorProfile(Program& p, const SensorTypeProfile& profile)
{
    auto& m = p.main();
    if (profile.infoLines) {
        platform::ReplaceTextBoxLine(p.pop().TEXTHardwareInfo, 0, FromSensorText((*profile.infoLines)[0]));
        platform::ReplaceTextBoxLine(p.pop().TEXTHardwareInfo, 1, FromSensorText((*profile.infoLines)[1]));
    }
    if (profile.switchLabels)
        m.SWITCHOpMode->setStateTexts(FromSensorText(profile.switchLabels->on),
                                      FromSensorText(profile.switchLabels->off));
    // The two rows take turns: true shows RINGTrigMode and hides NUMDeltaTol, false does the
    // reverse, and an unset value leaves both as they are.
    if (profile.trigModeShown) {
        SetParameterRowVisible(m, m.RINGTrigMode, *profile.trigModeShown);
        SetParameterRowVisible(m, m.NUMDeltaTol, !*profile.trigModeShown);
    }
    // A false flag leaves the control as it is; it does not enable it.
    if (profile.dimRs232Mode)
        m.RINGRs232Mode->setEnabled(false);
    if (profile.dimOpMode)
        m.SWITCHOpMode->setEnabled(false);
    if (profile.stripAxisToMaxPixel)
        m.STRIPRaw->SetLeftAxisRange(0.0, p.sensor.ccdmaxpixel);
    if (profile.deltaTolRelabel) {
        const QString label = FromSensorText(profile.deltaTolRelabel->label);
        m.label_NUMDeltaTol->setText(label);
        m.NUMDeltaTol->setAccessibleName(label);
        m.NUMDeltaTol->setWordRange(profile.deltaTolRelabel->minimum, profile.deltaTolRelabel->maximum);
    }
}

}  // namespace tarnov
