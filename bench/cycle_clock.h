// SPDX-License-Identifier: GPL-3.0-or-later
// The moments of an event that recurs in every cycle of a live mode (a reply
// decoded, a block requested), and the cycle rate they give.
#pragma once

#include <cstddef>
#include <vector>

namespace tarnov::bench {

class CycleClock {
public:
    // Room for this many events, so that marking allocates nothing.
    explicit CycleClock(std::size_t expected);

    void Mark();
    std::size_t count() const { return times_.size(); }

    // Whole cycles per second, eventsPerCycle events a cycle, from the first
    // cycle that begins warmUp seconds or more after the first event to the
    // start of the last cycle seen. 0 with fewer than two such cycles.
    double Rate(int eventsPerCycle, double warmUp) const;

private:
    std::vector<double> times_;
};

}  // namespace tarnov::bench
