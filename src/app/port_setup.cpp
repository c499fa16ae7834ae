// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_setup.h"

#include "app/hardware_info.h"
#include "app/parameter_transfer.h"
#include "app/program.h"
#include "app/status_line.h"
#include "link/port_open.h"
#include "link/sensor_set_up.h"
#include "model/frame.h"
#include "platform/io/com_services.h"

namespace tarnov {
namespace {

// The set-up's every step, with what the panels and the status line make of each.
SetUpSteps PanelSteps(Program& p)
{
    SetUpSteps steps;
    steps.request = [&p] { return CopyVarsToPP(p.params, p.sensor.softversion); };
    steps.hardware = [&p](bool /*came*/, const std::optional<SensorTypeProfile>& profile) {
        if (!ApplyHardwareReply(p, profile))
            ShowStatus(p.link, "Error reading HARDWARE-info!");
        return true;  // the GET and the firmware text are read all the same
    };
    steps.parameterSet = [&p](bool came) {
        p.target = RAM;
        ShowGetOutcome(p, came);
        return true;
    };
    steps.firmware = [&p](int waiting) {
        if (waiting < kFirmwareTextSize)
            p.link.szStatus = "Error reading firmware-info!";
    };
    return steps;
}

}  // namespace

void InitRS232(Program& p, int port)
{
    const int opened = OpenLinkPort(p.link, port);
    if (opened == 0)
        RunSensorSetUp(p.link, p.sensor, PanelSteps(p));
    ShowStatusIfNew(p.link);  // after a whole set-up the firmware text is shown already
    // The status text stays short; the tooltip says why and what to do. An
    // open called off by another pick tells nothing.
    if (opened < 0 && !p.link.line.CalledOff())
        ExplainOnStatusLine(p, OpenFailureExplanation(opened, platform::LastOpenError(port)));
}

}  // namespace tarnov
