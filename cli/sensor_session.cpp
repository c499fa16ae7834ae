// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sensor_session.h"

#include "cli/output.h"
#include "link/exchanges.h"
#include "link/hardware/hardware_reply.h"
#include "link/port_open.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"

namespace tarnov::cli {
namespace {

constexpr int kPort = 1;
constexpr const char* kHardwareError = "Error reading HARDWARE-info!";

}  // namespace

SensorSession::~SensorSession()
{
    link.line.Close();
}

bool SensorSession::Open(const std::string& device)
{
    platform::SetPortDirectory({{kPort, device, [device] { return device; }, false, false, {}}});
    // The port is the device the command was given, and there is no ring to
    // pick another from.
    link.lostPortWording = {false, "check the cable and run the command again"};
    if (OpenLinkPort(link, kPort) != 0) {
        const std::string reason = platform::LastOpenError(kPort);
        Fail(kSensorFailed, link.szStatus + ": " + (reason.empty() ? device : reason));
        return false;
    }
    if (CheckComLine(link, StartValues()) != 1) {
        LinkFailure();
        return false;
    }
    Pause();
    if (!RequestHardwareDescription(link)) {
        LinkFailure(kHardwareError);
        return false;
    }
    const auto row = TakeHardwareReply(link.szReadBuf, sensor);
    if (!row) {
        Fail(kSensorFailed, kHardwareError);
        return false;
    }
    profile = *row;
    return true;
}

void SensorSession::Pause()
{
    constexpr double kPause = 0.1;
    platform::Delay(kPause);
}

Packet SensorSession::StartValues() const
{
    return CopyVarsToPP(ParameterSet{}, sensor.softversion);
}

int SensorSession::LinkFailure(const std::string& then) const
{
    PrintErrorLine(link.szStatus);
    return then.empty() ? kSensorFailed : Fail(kSensorFailed, then);
}

}  // namespace tarnov::cli
