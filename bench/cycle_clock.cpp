// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/cycle_clock.h"

#include "platform/io/timing.h"

namespace tarnov::bench {

// Stores a time stamp for each event and works out the rate between two cycle starts.
CycleClock::CycleClock(std::size_t expected)
{
    times_.reserve(expected);
}

void CycleClock::Mark()
{
    times_.push_back(platform::Timer());
}

double CycleClock::Rate(int eventsPerCycle, double warmUp) const
{
    const auto step = static_cast<std::size_t>(eventsPerCycle);
    if (times_.empty() || step == 0)
        return 0.0;
    std::size_t first = 0;
    while (first < times_.size() && times_[first] < times_.front() + warmUp)
        first += step;
    if (first + step >= times_.size())
        return 0.0;
    // Only whole cycles count: 11 marks at 4 a cycle, starting from mark 0, give (11 - 1 - 0) / 4
    // = 2 cycles, ending at mark 8.
    const std::size_t cycles = (times_.size() - 1 - first) / step;
    const std::size_t last = first + cycles * step;
    return static_cast<double>(cycles) / (times_[last] - times_[first]);
}

}  // namespace tarnov::bench
