// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/analysis/lin_fit.h"

namespace tarnov::platform {

// Gathers the sums of x, y, x*x and x*y in one pass, solves them for slope and intercept, then
// goes over the points again for the fitted values and the mean squared error.
int LinFit(const double* x, const double* y, int n, double* fitted, double* slope, double* intercept,
           double* mse)
{
    if (n < 2)
        return kErrTooFewPoints;
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    // Both results divide by this, so it is tested before any output is written. x = 1, 2, 3 gives
    // 36 - 3 * 14 = -6; x = 2, 2, 2 gives 36 - 3 * 12 = 0.
    const double denominator = sx * sx - n * sxx;
    if (denominator == 0.0)
        return kErrEqualX;

    *slope = (sx * sy - n * sxy) / denominator;
    *intercept = (sx * sxy - sxx * sy) / denominator;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        fitted[i] = *intercept + *slope * x[i];
        squares += (fitted[i] - y[i]) * (fitted[i] - y[i]);
    }
    *mse = squares / n;
    return 0;
}

}  // namespace tarnov::platform
