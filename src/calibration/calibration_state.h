// SPDX-License-Identifier: GPL-3.0-or-later
// The globals of the two-object calibration, at their start values. Pure.
#pragma once

#include <array>
#include <cstdint>

namespace tarnov {

struct CalibrationState {
    std::array<double, 2> pixel{241.0, 662.0};       // measured value accepted for object 1, object 2
    std::array<double, 2> umeter{7960.0, 21960.0};   // nominal sizes, micrometres
    std::array<double, 2> zarray{0.0, 0.0};          // sizes the fitted line gives at pixel
    double slopeval = 0.0;                           // fitted slope, micrometres per unit
    double interval = 0.0;                           // fitted intercept, micrometres
    double mse = 0.0;                                // mean squared error of the fit
    int flagstep1 = 0;  // 1 once object 1 is accepted, until a store or an end
    int flagstep2 = 0;
    int calstep = 3;    // last step taken; kept for the record, nothing reads it
    std::uint16_t oldMode = 0;  // eMode when the calibration started
};

}  // namespace tarnov
