// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hardware/hardware_reply.h"

#include "model/frame.h"

namespace tarnov {

// Stores the words before checking the command, so s has changed even when nullopt comes back. The
// spacings and the profile are then worked out from s, which is why storing comes first.
std::optional<SensorTypeProfile> TakeHardwareReply(std::span<const std::uint8_t> frame, SensorDescription& s)
{
    StoreHardwareWords(frame, s);
    if (FrameCommand(frame) != cmd::Hardware)
        return std::nullopt;
    s.xArray = SensorDescription::EvenlySpaced(PhysicalPixelSpacing(s.ccdmaxpixel));
    s.xArray8 = SensorDescription::EvenlySpaced(VirtualPixelSpacing(s.ccdvirtpixel));
    SensorTypeProfile profile = ProfileForSensor(s);
    ApplyProfileLimits(profile, s);
    return profile;
}

}  // namespace tarnov
