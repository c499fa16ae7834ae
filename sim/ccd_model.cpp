// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ccd_model.h"

#include <algorithm>

#include "sim/ccd_evaluation.h"

namespace tarnov::sim {
namespace {

ParameterSet Parameters(const Packet& ram)
{
    ParameterSet p;
    CopyPPtoVars(ram, p);
    return p;
}

}  // namespace

CcdModel::CcdModel(const SensorConfig& config, const Packet& ram) : config_(config)
{
    // The anaMin_ limit comes from config_, which the initializer list has already filled. The
    // capture after it gives block reads a line before the first measurement, but leaves the
    // limits alone.
    ResetAnalogLimits();
    Capture(Parameters(ram));
}

Packet CcdModel::Measure(const Packet& ram)
{
    const ParameterSet p = Parameters(ram);
    // Stepping comes before capturing: the constructor took step 0, so the first measurement sees
    // the scene at 1/26 s.
    ++steps_;
    Capture(p);
    const Evaluation e = Evaluate(line_, p, config_.ccdtype, config_.ccdvirtpixel);
    anaMax_ = std::max(anaMax_, e.Mvalue);
    anaMin_ = std::min(anaMin_, e.Mvalue);
    // Unsigned, so that a negative value splits into two words in two's complement: -2 gives low
    // word 0xFFFE and high word 0xFFFF.
    const auto um = static_cast<std::uint32_t>(e.umValue);
    return Packet{
        e.edges.Ledge,
        e.edges.Redge,
        e.Mvalue,
        static_cast<std::uint16_t>(um & 0xFFFF),
        static_cast<std::uint16_t>(um >> 16),
        p.tVal,
        p.tTol,
        e.edges.edcnt,
        line_.front(),  // mvstart
        line_.back(),   // mvend
        0,              // freevar
        anaMax_,
        anaMin_,
        0,              // in0
    };
}

std::uint16_t CcdModel::CurrentMvalue(const Packet& ram) const
{
    // Evaluates the line already held with the RAM as it is now, so a changed threshold counts at
    // once; time, noise and limits stay put.
    return Evaluate(line_, Parameters(ram), config_.ccdtype, config_.ccdvirtpixel).Mvalue;
}

void CcdModel::ShowCalibrationObjects(bool shown)
{
    // Showing the objects again restarts their turn from the first one.
    calibrationSince_.reset();
    if (shown)
        calibrationSince_ = steps_;
}

void CcdModel::ResetAnalogLimits()
{
    anaMax_ = 0;
    anaMin_ = static_cast<std::uint16_t>(config_.ccdvirtpixel - 1);
}

void CcdModel::Capture(const ParameterSet& p)
{
    const Lighting lighting{p.power, p.polarity, config_.adcmax};
    // Calibration takes precedence over drift. Measure has already stepped, hence the − 1: shown
    // at step 10, the objects start at 0 s in step 11.
    const ObjectEdges object =
        calibrationSince_
            ? CalibrationObjectAt(static_cast<double>(steps_ - *calibrationSince_ - 1) * kMeasurementStep,
                                  config_.ccdvirtpixel)
        : config_.driftPerSecond > 0 ? DriftingObjectAt(elapsed(), config_.ccdvirtpixel, config_.driftPerSecond)
                                       : ObjectAt(elapsed(), config_.ccdvirtpixel);
    line_ = RenderLine(object, config_.ccdvirtpixel, lighting, noise_);
}

}  // namespace tarnov::sim
