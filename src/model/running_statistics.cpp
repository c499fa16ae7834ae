// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/running_statistics.h"

#include <algorithm>
#include <cmath>

namespace tarnov {

// Keeps a running summary of a stream of values: Add folds in each value and the getters derive
// their answers from that state, giving none until enough values have come.
void RunningStatistics::Add(double x)
{
    ++count_;
    if (count_ == 1) {
        mean_ = x;
        min_ = x;
        max_ = x;
        return;
    }
    // The deviation is taken before the mean moves and again after. For 2 then 4: before is 2, the
    // mean becomes 3, m2_ grows by 2 * 1.
    const double before = x - mean_;
    mean_ += before / static_cast<double>(count_);
    m2_ += before * (x - mean_);
    min_ = std::min(min_, x);
    max_ = std::max(max_, x);
}

std::optional<double> RunningStatistics::mean() const
{
    if (count_ == 0)
        return std::nullopt;
    return mean_;
}

std::optional<double> RunningStatistics::min() const
{
    if (count_ == 0)
        return std::nullopt;
    return min_;
}

std::optional<double> RunningStatistics::max() const
{
    if (count_ == 0)
        return std::nullopt;
    return max_;
}

std::optional<double> RunningStatistics::sampleStdDev() const
{
    if (count_ < 2)
        return std::nullopt;
    return std::sqrt(m2_ / static_cast<double>(count_ - 1));
}

}  // namespace tarnov
