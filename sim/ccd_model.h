// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated CCD over time. Each measurement advances the scene by a
// fixed step, captures the video line for the block reads that follow and
// evaluates it with the parameter set in RAM; the analog output's maximum
// and minimum follow the measured value. Deterministic: the same requests
// give the same answers. Pure: no I/O, no clock.
#pragma once

#include <cstdint>
#include <optional>

#include "model/parameter_set.h"
#include "sim/ccd_line.h"
#include "sim/sensor_config.h"

namespace tarnov::sim {

inline constexpr double kMeasurementStep = 1.0 / 26.0;  // scene seconds per measurement
inline constexpr Noise::result_type kNoiseSeed = 20240;

class CcdModel {
public:
    // Starts at time 0 with the line of that moment captured.
    CcdModel(const SensorConfig& config, const Packet& ram);

    // One measurement: the words of its reply frame (words 14 and 15 are 0).
    Packet Measure(const Packet& ram);

    // What the captured line measures with this parameter set.
    std::uint16_t CurrentMvalue(const Packet& ram) const;

    // From the next measurement on, the calibration objects in turn (from
    // the first), or the drifting object again.
    void ShowCalibrationObjects(bool shown);

    // anaMax back to 0, anaMin to ccdvirtpixel − 1.
    void ResetAnalogLimits();

    const LineSamples& capturedLine() const { return line_; }
    double elapsed() const { return static_cast<double>(steps_) * kMeasurementStep; }
    std::uint16_t anaMax() const { return anaMax_; }
    std::uint16_t anaMin() const { return anaMin_; }

private:
    void Capture(const ParameterSet& parameters);

    SensorConfig config_;
    Noise noise_{kNoiseSeed};
    long long steps_ = 0;
    std::optional<long long> calibrationSince_;  // the step the calibration objects came at
    LineSamples line_{};
    std::uint16_t anaMax_ = 0;
    std::uint16_t anaMin_ = 0;
};

}  // namespace tarnov::sim
