// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rolling_quality.h"

namespace tarnov {

RollingQuality::RollingQuality(std::size_t window) : window_(window)
{
    ring_.reserve(window_);
}

void RollingQuality::Add(const MeasurementValues& m)
{
    if (ring_.size() < window_) {
        ring_.push_back(m);
    } else {
        ring_[next_] = m;
        next_ = (next_ + 1) % window_;
    }
    changed_ = true;
}

const QualityStatistics& RollingQuality::statistics() const
{
    if (!changed_)
        return statistics_;
    // A removal from Welford's sums loses digits with every step; a replay
    // of a thousand values is exact and cheap at a view's rate.
    statistics_ = {};
    for (std::size_t i = 0; i < ring_.size(); ++i)
        statistics_.Add(ring_[(next_ + i) % ring_.size()]);
    changed_ = false;
    return statistics_;
}

}  // namespace tarnov
