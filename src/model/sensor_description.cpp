// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sensor_description.h"

#include "model/frame.h"

namespace tarnov {

// Turns the raw words of a hardware reply into the sensor's description, and pixel counts into the
// step between neighbouring video samples. That step feeds EvenlySpaced, which lays the samples
// out from position 0.
SamplePositions SensorDescription::EvenlySpaced(int spacing)
{
    SamplePositions positions{};
    for (int i = 0; i < kVideoSamples; ++i)
        positions[static_cast<std::size_t>(i)] = static_cast<double>(spacing) * i;
    return positions;
}

void StoreHardwareWords(std::span<const std::uint8_t> frame, SensorDescription& s)
{
    // The order of this list is the wire order: each entry takes the next two bytes, so moving one
    // shifts the meaning of the others.
    std::uint16_t* const words[] = {&s.ccdtype,     &s.ccdmaxpixel, &s.ccdresolution, &s.pcbtype,
                                    &s.ccdvirtpixel, &s.ccdsubpixel, &s.ccdpixB,       &s.ccdpixE,
                                    &s.softversion,  &s.hwtype,      &s.adcmax};
    std::size_t offset = 4;
    for (std::uint16_t* word : words) {
        *word = ReadWord(frame, offset);
        offset += 2;
    }
}

int PhysicalPixelSpacing(std::uint16_t& ccdmaxpixel)
{
    switch (ccdmaxpixel) {
    case 512: return 2;
    case 768: return 3;
    case 1024: return 4;
    case 1280: return 5;
    case 1536: return 6;
    case 2048: return 8;
    default:
        ccdmaxpixel = 1024;
        return 8;
    }
}

int VirtualPixelSpacing(std::uint16_t ccdvirtpixel)
{
    // The step is the pixel count over the 256 samples, rounded up: 1180 / 256 is 4.6 and gives 5,
    // 2360 gives 10.
    switch (ccdvirtpixel) {
    case 512: return 2;
    case 768: return 3;
    case 1024: return 4;
    case 1180: return 5;
    case 1280: return 5;
    case 1536: return 6;
    case 2048: return 8;
    case 2360: return 10;
    case 2560: return 10;
    case 4096: return 16;
    case 8192: return 32;
    default: return 1;
    }
}

}  // namespace tarnov
