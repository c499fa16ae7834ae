// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/analysis/array_shift.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarnov::platform {

// Copies and shifts arrays of doubles, checking the sizes before anything is written. Shift passes
// a zero shift to Copy1D and otherwise moves the surviving elements, then zeroes the gap.
int Copy1D(const double* input, int n, double* output)
{
    if (n < 1)
        return kErrArraySize;
    std::memmove(output, input, static_cast<std::size_t>(n) * sizeof(double));  // arrays may overlap
    return 0;
}

int Shift(const double* input, int n, int s, double* output)
{
    if (n < 1)
        return kErrArraySize;
    if (std::abs(s) >= n)
        return kErrShiftTooFar;
    if (s == 0)
        return Copy1D(input, n, output);
    if (s < 0) {
        std::copy(input - s, input + n, output);  // forward copy is safe toward lower indices
        std::fill(output + n + s, output + n, 0.0);
    } else {
        // Copying from the end reads each element before it is overwritten in place. With n = 5
        // and s = 2, elements 0..2 land on 2..4 and 0..1 become 0.0.
        std::copy_backward(input, input + n - s, output + n);
        std::fill(output, output + s, 0.0);
    }
    return 0;
}

}  // namespace tarnov::platform
