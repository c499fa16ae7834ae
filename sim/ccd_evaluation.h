// SPDX-License-Identifier: GPL-3.0-or-later
// How the simulated sensor evaluates a video line with its parameter set:
// the edges where the line crosses the threshold inside the evaluation
// window, the measured value by evaluation mode, and that value in
// micrometres. Pure.
#pragma once

#include <cstdint>

#include "model/parameter_set.h"
#include "sim/ccd_line.h"

namespace tarnov::sim {

// Positions on the virtual pixel scale. edcnt 0: both edges 0; edcnt 1:
// Ledge set, Redge 0.
struct Edges {
    std::uint16_t Ledge = 0;
    std::uint16_t Redge = 0;
    std::uint16_t edcnt = 0;
};

// The first and the last crossing of vThd between two samples that both lie
// in eBeg..eEnd, interpolated between the two.
Edges FindEdges(const LineSamples& line, int spacing, std::uint16_t vThd, std::uint16_t eBeg,
                std::uint16_t eEnd);

// eMode 0: Ledge; 1: Redge; 2: the width (0 with fewer than two edges);
// 3 and 4: the midpoint; any other mode measures 0.
std::uint16_t MeasuredValue(std::uint16_t eMode, const Edges& edges);

// slope / M × Mvalue + (intersect − 30000), M = 512 for ccdtype 104, else 1024.
std::int32_t Micrometres(std::uint16_t Mvalue, std::uint16_t slope, std::uint16_t intersect,
                         std::uint16_t ccdtype);

struct Evaluation {
    Edges edges;
    std::uint16_t Mvalue = 0;
    std::int32_t umValue = 0;
};

Evaluation Evaluate(const LineSamples& line, const ParameterSet& parameters, std::uint16_t ccdtype,
                    std::uint16_t ccdvirtpixel);

}  // namespace tarnov::sim
