// SPDX-License-Identifier: GPL-3.0-or-later
// Array routines of the analysis library the live display relies on. Pure.
#pragma once

namespace tarnov::platform {

inline constexpr int kErrArraySize = -20003;   // n below 1
inline constexpr int kErrShiftTooFar = -20102;  // |s| of n or more

// Copies n doubles; 0, or kErrArraySize.
int Copy1D(const double* input, int n, double* output);

// Element i of input goes to i + s of output where that lies in 0..n-1; the
// |s| elements nothing lands on become 0.0. Input and output may be the same
// array. 0, kErrArraySize, or kErrShiftTooFar (output untouched).
int Shift(const double* input, int n, int s, double* output);

}  // namespace tarnov::platform
