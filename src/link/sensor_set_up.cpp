// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/sensor_set_up.h"

#include "link/exchanges.h"
#include "link/firmware_info.h"
#include "link/hardware/hardware_reply.h"
#include "platform/io/timing.h"

namespace tarnov {

// Runs the exchanges strictly in order and lets the caller's steps decide whether to go on. The
// request and hardware steps are called untested, so both must be set: an empty std::function
// throws when called. Leaving parameterSet or firmware empty skips its pause as well as its
// exchange.
bool RunSensorSetUp(LinkState& link, SensorDescription& sensor, const SetUpSteps& steps)
{
    if (CheckComLine(link, steps.request()) != 1)
        return false;
    SetUpPause();
    const bool came = RequestHardwareDescription(link);
    const std::optional<SensorTypeProfile> profile =
        came ? TakeHardwareReply(link.szReadBuf, sensor) : std::nullopt;
    if (!steps.hardware(came, profile))
        return false;
    if (steps.parameterSet) {
        SetUpPause();
        // The request words are asked for anew, since the hardware reply may have changed the
        // description they are drawn from.
        if (!steps.parameterSet(RequestParameterSet(link, RAM, steps.request())))
            return false;
    }
    if (steps.firmware) {
        SetUpPause();
        steps.firmware(GetVERSIONInfo(link, sensor.pcbtype));
    }
    return true;
}

void SetUpPause()
{
    platform::Delay(kSetUpPause);
}

}  // namespace tarnov
