// SPDX-License-Identifier: GPL-3.0-or-later
// Deadlines in Timer() seconds turned into the millisecond waits of Qt.
// Private to src/platform/io.
#pragma once

#include "platform/io/timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnov::platform {

// Whole milliseconds until deadline, rounded up so that a wait of that
// length never ends before it; 0 once it has passed.
inline int MillisecondsUntil(double deadline)
{
    const double milliseconds = std::ceil((deadline - Timer()) * 1000.0);
    return static_cast<int>(std::clamp(milliseconds, 0.0, double(std::numeric_limits<int>::max())));
}

}  // namespace tarnov::platform
