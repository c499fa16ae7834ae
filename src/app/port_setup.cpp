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

// What the set-up has read of the sensor.
struct SetUpRead {
    bool hardware = false;
    bool parameterSet = false;
};

// The set-up's every step, with what the panels and the status line make of each.
SetUpSteps PanelSteps(Program& p, SetUpRead& read)
{
    SetUpSteps steps;
    steps.request = [&p] { return CopyVarsToPP(p.params, p.sensor.softversion); };
    steps.hardware = [&p, &read](bool /*came*/, const std::optional<SensorTypeProfile>& profile) {
        read.hardware = ApplyHardwareReply(p, profile);
        if (!read.hardware)
            ShowStatus(p.link, "Error reading HARDWARE-info!");
        return true;  // the GET and the firmware text are read all the same
    };
    steps.parameterSet = [&p, &read](bool came) {
        read.parameterSet = came;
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
    p.sensorRead = false;
    const int opened = OpenLinkPort(p.link, port);
    if (opened == 0) {
        SetUpRead read;
        RunSensorSetUp(p.link, p.sensor, PanelSteps(p, read));
        p.sensorRead = read.hardware && read.parameterSet && !p.link.firmwareText.empty();
    }
    ShowStatusIfNew(p.link);  // after a whole set-up the firmware text is shown already
    // The status text stays short; the tooltip says why and what to do. An
    // open called off by another pick tells nothing.
    if (opened < 0 && !p.link.line.CalledOff())
        ExplainOnStatusLine(p, OpenFailureExplanation(opened, platform::LastOpenError(port)));
}

}  // namespace tarnov
