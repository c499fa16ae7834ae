// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/control_limits.h"

#include <cmath>
#include <cstddef>

namespace tarnov {

// Takes the mean of the values as the centre and the mean step between neighbours as mrBar, so the
// order of the values matters.
std::optional<ControlLimits> BaselineLimits(std::span<const double> values)
{
    if (values.size() < 2)
        return std::nullopt;
    double sum = 0.0;
    double ranges = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i > 0)
            ranges += std::abs(values[i] - values[i - 1]);
    }
    const auto count = static_cast<double>(values.size());
    // There is one range fewer than values: 10, 12, 11 give a centre of 11 and an mrBar of 3 / 2 =
    // 1.5.
    return ControlLimits{sum / count, ranges / (count - 1.0)};
}

}  // namespace tarnov
