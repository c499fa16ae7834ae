// SPDX-License-Identifier: GPL-3.0-or-later
// The quality statistics over the last values only: a fixed window of the
// latest measurement replies, judged by the same core as the whole run
// (QualityStatistics). Pure; memory bounded by the window.
#pragma once

#include <cstddef>
#include <vector>

#include "model/measurement_values.h"
#include "model/quality_statistics.h"

namespace tarnov {

class RollingQuality {
public:
    static constexpr std::size_t kDefaultWindow = 1000;

    explicit RollingQuality(std::size_t window = kDefaultWindow);

    // The oldest value leaves once the window is full.
    void Add(const MeasurementValues& m);

    // The window's values, oldest first, through QualityStatistics: a band
    // that changed inside the window counts only the values since. Worked
    // out again only after an Add, so a view may ask as often as it paints.
    const QualityStatistics& statistics() const;

    std::size_t window() const { return window_; }

private:
    std::size_t window_;
    std::vector<MeasurementValues> ring_;
    std::size_t next_ = 0;  // where the next value goes once the ring is full
    mutable QualityStatistics statistics_;
    mutable bool changed_ = false;
};

}  // namespace tarnov
