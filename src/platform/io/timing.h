// SPDX-License-Identifier: GPL-3.0-or-later
// Monotonic seconds and a plain pause.
#pragma once

namespace tarnov::platform {

// Seconds from a fixed origin (steady clock); waits take differences.
double Timer();

// Pauses without processing events.
void Delay(double seconds);

}  // namespace tarnov::platform
