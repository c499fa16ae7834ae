// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated sensor reports about itself: its hardware description
// and its firmware text.
#pragma once

#include <cstdint>
#include <string>

namespace tarnov::sim {

struct SensorConfig {
    std::uint16_t ccdtype = 1;
    std::uint16_t ccdmaxpixel = 1024;
    std::uint16_t ccdresolution = 80;
    std::uint16_t pcbtype = 100;
    std::uint16_t ccdvirtpixel = 2048;
    std::uint16_t ccdsubpixel = 2048;
    std::uint16_t ccdpixB = 1;
    std::uint16_t ccdpixE = 1024;
    std::uint16_t softversion = 240;
    std::uint16_t hwtype = 80;
    std::uint16_t adcmax = 1024;
    std::string firmwareText = "TARNOV-SIM firmware 2.40 - simulated line sensor";
    // While a calibration runs, the CCD sees two objects of known size in
    // turn instead of the drifting one (see CalibrationObjectAt).
    bool calibrationObjects = false;
    // Positions a second by which the object's width drifts steadily up and
    // down (see DriftingObjectAt) in place of its swing; 0: it swings.
    int driftPerSecond = 0;
};

}  // namespace tarnov::sim
