// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of an individuals and moving-range (I-MR) chart: the centre
// line and the mean moving range MR̄ of a baseline, and the limits and
// sigma zones that follow from them. Pure.
#pragma once

#include <optional>
#include <span>

namespace tarnov {

struct ControlLimits {
    double centre = 0.0;
    double mrBar = 0.0;  // the mean of |x(i) − x(i − 1)|

    // d2 of a moving range of two: MR̄ / d2 estimates the process's sigma.
    static constexpr double kD2 = 1.128;
    // 3 / d2, rounded as the charts print it, and D4 of a range of two.
    static constexpr double kIndividualsFactor = 2.66;
    static constexpr double kMovingRangeFactor = 3.267;

    double sigma() const { return mrBar / kD2; }
    double ucl() const { return centre + kIndividualsFactor * mrBar; }
    double lcl() const { return centre - kIndividualsFactor * mrBar; }
    double mrUcl() const { return kMovingRangeFactor * mrBar; }

    friend bool operator==(const ControlLimits&, const ControlLimits&) = default;
};

// The limits of a baseline; none below two values, which have no moving range.
std::optional<ControlLimits> BaselineLimits(std::span<const double> values);

}  // namespace tarnov
