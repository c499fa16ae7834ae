// SPDX-License-Identifier: GPL-3.0-or-later
// What the sensor says about itself in its hardware reply, and what the
// program derives from it. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tarnov {

inline constexpr int kVideoSamples = 256;
using SamplePositions = std::array<double, kVideoSamples>;
using VideoSamples = std::array<std::uint16_t, kVideoSamples>;  // one video line

struct SensorDescription {
    // The eleven words of the hardware reply, in reply order.
    std::uint16_t ccdtype = 0;
    std::uint16_t ccdmaxpixel = 1024;
    std::uint16_t ccdresolution = 0;
    std::uint16_t pcbtype = 100;
    std::uint16_t ccdvirtpixel = 4096;
    std::uint16_t ccdsubpixel = 2048;
    std::uint16_t ccdpixB = 0;
    std::uint16_t ccdpixE = 0;
    std::uint16_t softversion = 0;
    std::uint16_t hwtype = 0;
    std::uint16_t adcmax = 0;

    // Derived.
    std::uint16_t pixB = 1;
    std::uint16_t pixE = 1024;
    std::uint16_t YMAXADC = 0;
    SamplePositions xArray = EvenlySpaced(4);  // physical pixels
    SamplePositions xArray8{};                 // virtual pixels

    static SamplePositions EvenlySpaced(int spacing);
};

// Stores words 0 to 10 of a hardware reply frame (bytes 4 to 25).
void StoreHardwareWords(std::span<const std::uint8_t> frame, SensorDescription& sensor);

// Spacing of xArray by ccdmaxpixel; an unknown count gives 8 and is replaced by 1024.
int PhysicalPixelSpacing(std::uint16_t& ccdmaxpixel);

// Spacing of xArray8 by ccdvirtpixel; an unknown count gives 1.
int VirtualPixelSpacing(std::uint16_t ccdvirtpixel);

}  // namespace tarnov
