// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/timing.h"

#include <chrono>
#include <thread>

namespace tarnov::platform {

// Reads the steady clock as fractional seconds, unaffected by changes to the system's time, and
// sleeps the calling thread for positive pauses only.
double Timer()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Delay(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace tarnov::platform
