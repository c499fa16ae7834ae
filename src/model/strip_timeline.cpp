// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/strip_timeline.h"

#include <algorithm>

namespace tarnov {

void StripTimeline::Append(const WallTime& t)
{
    if (count_ == kStripSamples)
        std::shift_left(times_.begin(), times_.end(), 1);  // the oldest sample left the history
    else
        ++count_;
    times_[static_cast<std::size_t>(count_ - 1)] = t;
}

}  // namespace tarnov
