// SPDX-License-Identifier: GPL-3.0-or-later
// The wall clock the exports stamp their lines with; tests set their own, so
// that the times written are known.
#pragma once

#include <functional>

#include "model/wall_time.h"

namespace tarnov::platform {

// Now, in the system's time zone, unless a clock was set.
WallTime WallClock();

// Replaces the system's clock; an empty function gives it back.
void SetWallClock(std::function<WallTime()> clock);

}  // namespace tarnov::platform
