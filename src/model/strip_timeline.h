// SPDX-License-Identifier: GPL-3.0-or-later
// When each sample of the strip chart's history was taken. The history
// starts as zeros; only the samples with a time here were measured. Pure.
#pragma once

#include <array>

#include "model/measurement_values.h"
#include "model/wall_time.h"

namespace tarnov {

class StripTimeline {
public:
    // The time of the sample just appended to the history.
    void Append(const WallTime& t);

    // How many of the history's samples were measured: its newest ones.
    int count() const { return count_; }

    // The time of measured sample i, 0 the oldest of them.
    const WallTime& at(int i) const { return times_[static_cast<std::size_t>(i)]; }

private:
    std::array<WallTime, kStripSamples> times_{};
    int count_ = 0;
};

}  // namespace tarnov
