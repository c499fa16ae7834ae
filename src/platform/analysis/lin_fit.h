// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares straight-line fit of the analysis routines. Pure.
#pragma once

namespace tarnov::platform {

inline constexpr int kErrTooFewPoints = -20003;  // n below 2
inline constexpr int kErrEqualX = -20063;        // every x the same: no line is defined

// Fits y = slope * x + intercept through the n points (x[i], y[i]) by
// ordinary least squares; fitted[i] = intercept + slope * x[i] and mse = the
// mean of (fitted[i] - y[i])^2. Returns 0, or kErrTooFewPoints or kErrEqualX
// with the outputs untouched.
int LinFit(const double* x, const double* y, int n, double* fitted, double* slope, double* intercept,
           double* mse);

}  // namespace tarnov::platform
