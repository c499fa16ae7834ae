// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ccd_evaluation.h"

#include <algorithm>
#include <cmath>

namespace tarnov::sim {
namespace {

// Rounds a scale position to the nearest word.
std::uint16_t Position(double x)
{
    // Clamped before rounding, so that the narrowing cast cannot wrap: -3.2 becomes 0, and 240.5
    // becomes 241.
    return static_cast<std::uint16_t>(std::lround(std::clamp(x, 0.0, 65535.0)));
}

}  // namespace

Edges FindEdges(const LineSamples& line, int spacing, std::uint16_t vThd, std::uint16_t eBeg,
                std::uint16_t eEnd)
{
    int crossings = 0;
    double first = 0.0;
    double last = 0.0;
    const double threshold = vThd;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double x = static_cast<double>(spacing) * static_cast<double>(i);
        // Both samples of a pair have to lie in the window: with spacing 8 and eEnd 100, the pair
        // at 96 and 104 is left out.
        if (x < eBeg || x + spacing > eEnd)
            continue;
        const double a = line[i];
        const double b = line[i + 1];
        // A sample equal to the threshold counts as above it. Past this test a and b differ, so
        // the division below is never by zero.
        if ((a >= threshold) == (b >= threshold))
            continue;
        // Linear interpolation: x 80, spacing 8, a 800, b 200 and threshold 500 give 80 + 8 * -300
        // / -600 = 84.
        last = x + spacing * (threshold - a) / (b - a);
        if (crossings++ == 0)
            first = last;
    }
    switch (crossings) {
    case 0: return {};
    case 1: return {Position(first), 0, 1};
    // edcnt stops at 2: of four crossings the first and the last are kept.
    default: return {Position(first), Position(last), 2};
    }
}

std::uint16_t MeasuredValue(std::uint16_t eMode, const Edges& edges)
{
    switch (eMode) {
    case 0: return edges.Ledge;
    case 1: return edges.Redge;
    case 2: return edges.edcnt == 2 ? static_cast<std::uint16_t>(edges.Redge - edges.Ledge) : 0;
    case 3:
    case 4: return static_cast<std::uint16_t>((edges.Ledge + edges.Redge) / 2);
    default: return 0;
    }
}

std::int32_t Micrometres(std::uint16_t Mvalue, std::uint16_t slope, std::uint16_t intersect,
                         std::uint16_t ccdtype)
{
    const std::int64_t M = ccdtype == 104 ? SLOPEMULTI_512 : SLOPEMULTI;
    // The product of two words can exceed 32 bits, hence 64. Multiplying first keeps precision:
    // 1000 * 241 / 1024 is 235, while 1000 / 1024 would already be 0.
    const std::int64_t scaled = std::int64_t{slope} * Mvalue / M;
    return static_cast<std::int32_t>(scaled + intersect - YOFFSET);
}

Evaluation Evaluate(const LineSamples& line, const ParameterSet& p, std::uint16_t ccdtype,
                    std::uint16_t ccdvirtpixel)
{
    Evaluation result;
    result.edges = FindEdges(line, VirtualPixelSpacing(ccdvirtpixel), p.vThd, p.eBeg, p.eEnd);
    result.Mvalue = MeasuredValue(p.eMode, result.edges);
    result.umValue = Micrometres(result.Mvalue, p.slope, p.intersect, ccdtype);
    return result;
}

}  // namespace tarnov::sim
