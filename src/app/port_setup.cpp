// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_setup.h"

#include "app/hardware_info.h"
#include "app/parameter_transfer.h"
#include "app/program.h"
#include "app/status_line.h"
#include "link/exchanges.h"
#include "link/firmware_info.h"
#include "model/frame.h"
#include "link/port_open.h"
#include "platform/io/com_services.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

constexpr double kPause = 0.1;  // between the start-up exchanges

void IdentifySensor(Program& p)
{
    platform::Delay(kPause);
    if (GetHARDWAREInfo(p) == 0)
        ShowStatus(p.link, "Error reading HARDWARE-info!");
    platform::Delay(kPause);
    p.target = RAM;
    PushGET(p, RAM);
    platform::Delay(kPause);
    if (GetVERSIONInfo(p.link, p.sensor.pcbtype) < kFirmwareTextSize)
        p.link.szStatus = "Error reading firmware-info!";
}

}  // namespace

void InitRS232(Program& p, int port)
{
    const int opened = OpenLinkPort(p.link, port);
    if (opened == 0 && CheckComLine(p.link, CopyVarsToPP(p.params, p.sensor.softversion)) == 1)
        IdentifySensor(p);
    ShowStatus(p.link);
    if (opened < 0)  // the status text stays short; the tooltip says why and what to do
        ExplainOnStatusLine(p, OpenFailureExplanation(opened, platform::LastOpenError(port)));
}

}  // namespace tarnov
