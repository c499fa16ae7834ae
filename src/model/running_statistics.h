// SPDX-License-Identifier: GPL-3.0-or-later
// Count, mean, sample standard deviation, minimum and maximum of a stream of
// values, in constant memory. Pure.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnov {

// Welford's update: the running mean and the sum of squared deviations from
// it. The textbook sum of squares (sum x² − n·mean²) cancels every digit of a
// small spread around a large offset (1e9 ± 0.5 in doubles); this does not.
class RunningStatistics {
public:
    void Add(double x);

    std::int64_t count() const { return count_; }
    std::optional<double> mean() const;  // none without values
    std::optional<double> min() const;
    std::optional<double> max() const;
    // With n − 1: the spread of the process the values are a sample of. None
    // below two values.
    std::optional<double> sampleStdDev() const;

private:
    std::int64_t count_ = 0;
    double mean_ = 0.0;
    double m2_ = 0.0;  // sum of squared deviations from the running mean
    double min_ = 0.0;
    double max_ = 0.0;
};

}  // namespace tarnov
