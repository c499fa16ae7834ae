// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ccd_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnov::sim {
namespace {

// Brightness as fractions of full scale at nominal power.
constexpr double kBright = 0.80;
constexpr double kDark = 0.15;
constexpr double kNominalPower = 500.0;

double Wave(double seconds, double period, double phase = 0.0)
{
    return std::sin(2.0 * std::numbers::pi * seconds / period + phase);
}

// 0 outside the object, 1 inside, a linear ramp of `width` across the edge.
double Ramp(double insideBy, double width)
{
    return std::clamp(0.5 + insideBy / width, 0.0, 1.0);
}

int NoiseCounts(int fullScale, Noise& noise)
{
    const int amplitude = std::max(1, 3 * fullScale / 1024);
    return static_cast<int>(noise() % static_cast<unsigned>(2 * amplitude + 1)) - amplitude;
}

}  // namespace

int FullScale(std::uint16_t adcmax)
{
    return adcmax == 256 ? 256 : 1024;
}

std::uint16_t NominalThreshold(std::uint16_t adcmax)
{
    return static_cast<std::uint16_t>(std::lround((kBright + kDark) / 2.0 * FullScale(adcmax)));
}

double SampledSpan(std::uint16_t ccdvirtpixel)
{
    const double sampled = static_cast<double>(kVideoSamples) * VirtualPixelSpacing(ccdvirtpixel);
    return std::min<double>(ccdvirtpixel, sampled);
}

std::uint16_t NominalObjectWidth(std::uint16_t ccdvirtpixel)
{
    return static_cast<std::uint16_t>(std::min(800.0, SampledSpan(ccdvirtpixel) / 2.0));
}

// The centre sweeps ±20 % of the span around its middle in tens of seconds.
// The width swings up to 85 positions around its average within a few
// seconds, so that it leaves and re-enters a band of ±40 (the default
// tolerance) every few seconds.
ObjectEdges ObjectAt(double seconds, std::uint16_t ccdvirtpixel)
{
    const double span = SampledSpan(ccdvirtpixel);
    const double centre = span * (0.5 + 0.15 * Wave(seconds, 23.0) + 0.05 * Wave(seconds, 9.7, 1.3));
    const double swing = 60.0 * Wave(seconds, 6.1) + 25.0 * Wave(seconds, 2.3, 0.5);
    const double width = std::max(0.0, NominalObjectWidth(ccdvirtpixel) + swing);
    return {centre - width / 2.0, centre + width / 2.0};
}

ObjectEdges DriftingObjectAt(double seconds, std::uint16_t ccdvirtpixel, int positionsPerSecond)
{
    // A triangle wave of period 4 reaches: 0 up to +reach, down to −reach, back to 0.
    const double travelled = std::fmod(std::max(0.0, seconds) * positionsPerSecond, 4.0 * kDriftReach);
    const double offset = travelled < kDriftReach       ? travelled
                          : travelled < 3.0 * kDriftReach ? 2.0 * kDriftReach - travelled
                                                          : travelled - 4.0 * kDriftReach;
    const double width = NominalObjectWidth(ccdvirtpixel) + offset;
    const double centre = SampledSpan(ccdvirtpixel) / 2.0;
    return {centre - width / 2.0, centre + width / 2.0};
}

ObjectEdges CalibrationObjectAt(double secondsSinceStart, std::uint16_t ccdvirtpixel)
{
    const auto turn = static_cast<long long>(std::max(0.0, secondsSinceStart) / kCalibrationObjectHold) % 2;
    const double width = kCalibrationObjectWidths[turn];
    // Edges on whole positions, half a position from where the noise could
    // round them either way: the object measures its width every time.
    const double left = std::floor((SampledSpan(ccdvirtpixel) - width) / 2.0);
    return {left, left + width};
}

// Each edge is smoothed over two sample spacings, so that the samples on
// either side of an edge both lie on its ramp.
LineSamples RenderLine(const ObjectEdges& object, std::uint16_t ccdvirtpixel, const Lighting& lighting,
                     Noise& noise)
{
    const int spacing = VirtualPixelSpacing(ccdvirtpixel);
    const int fullScale = FullScale(lighting.adcmax);
    const double gain = lighting.power / kNominalPower * fullScale;
    const double bright = std::min(kBright * gain, fullScale - 1.0);
    const double dark = std::min(kDark * gain, fullScale - 1.0);
    const double background = lighting.polarity == 0 ? dark : bright;
    const double inside = lighting.polarity == 0 ? bright : dark;
    const double rampWidth = 2.0 * spacing;

    LineSamples line{};
    for (int i = 0; i < kVideoSamples; ++i) {
        const double x = static_cast<double>(spacing) * i;
        const double cover = Ramp(x - object.left, rampWidth) * Ramp(object.right - x, rampWidth);
        const double value = background + (inside - background) * cover + NoiseCounts(fullScale, noise);
        line[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0, fullScale - 1.0)));
    }
    return line;
}

}  // namespace tarnov::sim
