// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sensor_session.h"

#include "cli/output.h"
#include "link/port_open.h"
#include "link/sensor_set_up.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"

namespace tarnov::cli {
namespace {

// Opens the command's device as port 1 and runs the shared set-up on it, which fills link, sensor
// and profile for later exchanges. The set-up calls back for its request packet, for the verdict
// on the hardware reply and for the command's own needs. Open must succeed before the members
// describe a sensor.
constexpr int kPort = 1;
constexpr const char* kHardwareError = "Error reading HARDWARE-info!";

}  // namespace

SensorSession::~SensorSession()
{
    link.line.Close();
}

bool SensorSession::Open(const std::string& device, const SessionNeeds& needs)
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
    // Stays false when the set-up ends before its hardware step, so the link's own error is
    // printed below; once that step has run, it has reported its own failure.
    bool lineAnswered = false;
    SetUpSteps steps;
    // A callback, not a finished packet: each request is built from sensor.softversion as it
    // stands at that moment.
    steps.request = [this] { return StartValues(); };
    steps.hardware = [this, &lineAnswered](bool came, const std::optional<SensorTypeProfile>& row) {
        lineAnswered = true;
        if (!came) {
            LinkFailure(kHardwareError);  // the time-out's text, then this
            return false;
        }
        if (!row) {
            Fail(kSensorFailed, kHardwareError);  // a reply of another echo
            return false;
        }
        profile = *row;
        return true;
    };
    steps.parameterSet = needs.parameterSet;
    steps.firmware = needs.firmware;
    const bool ready = RunSensorSetUp(link, sensor, steps);
    if (!lineAnswered)
        LinkFailure();
    return ready;
}

void SensorSession::Pause()
{
    SetUpPause();
}

Packet SensorSession::StartValues() const
{
    return CopyVarsToPP(ParameterSet{}, sensor.softversion);
}

int SensorSession::LinkFailure(const std::string& then) const
{
    PrintErrorLine(link.szStatus);
    // Without a second text the status line alone is printed, and the exit code stays the same.
    return then.empty() ? kSensorFailed : Fail(kSensorFailed, then);
}

}  // namespace tarnov::cli
