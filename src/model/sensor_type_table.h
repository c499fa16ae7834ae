// SPDX-License-Identifier: GPL-3.0-or-later
// How the program adapts to a sensor type: the two lines of the hardware
// text, the labels of the operating-mode switch, the usable pixel range and a
// few control changes. Pure: the panel code applies a profile to the widgets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/sensor_description.h"

namespace tarnov {

struct SwitchLabels {
    std::string on;
    std::string off;
};

// NUMDeltaTol shown as another value with its own range.
struct DeltaTolRelabel {
    std::string label;
    std::uint16_t minimum = 0;
    std::uint16_t maximum = 0;
};

// Everything a type row changes; what it leaves alone stays empty.
struct SensorTypeProfile {
    std::optional<std::array<std::string, 2>> infoLines;  // Windows-1252
    std::optional<SwitchLabels> switchLabels;
    std::optional<std::uint16_t> pixB;
    std::optional<std::uint16_t> pixE;
    std::optional<std::uint16_t> ymaxadc;
    std::optional<bool> trigModeShown;  // true: RINGTrigMode shown, NUMDeltaTol hidden
    bool dimRs232Mode = false;
    bool dimOpMode = false;
    bool stripAxisToMaxPixel = false;  // STRIPRaw left axis 0 .. ccdmaxpixel
    std::optional<DeltaTolRelabel> deltaTolRelabel;
};

// The row of the type table for the sensor's ccdtype (and the words that row
// looks at). Expects ccdmaxpixel already corrected by PhysicalPixelSpacing.
SensorTypeProfile ProfileForSensor(const SensorDescription& sensor);

// Applies pixB, pixE and YMAXADC of a profile to the description.
void ApplyProfileLimits(const SensorTypeProfile& profile, SensorDescription& sensor);

}  // namespace tarnov
