// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/band_histogram.h"

#include <algorithm>

namespace tarnov {

// Fixes the bins from the band once, at construction, then sorts each added value into a bin or
// into one of the two outside counts.
BandHistogram::BandHistogram(Band band)
{
    const int halfSpan = std::max(3 * band.tolerance, kMinHalfSpan);
    const int values = 2 * halfSpan + 1;
    // Both divisions round up: a tolerance of 10 gives 61 values, a width of 2 and 31 bins.
    width_ = (values + kMaxBins - 1) / kMaxBins;
    bins_ = (values + width_ - 1) / width_;
    from_ = band.target - halfSpan;
}

void BandHistogram::Add(int value)
{
    // Tested before dividing, which truncates toward zero: with a width of 2, from_ - 1 would land
    // in bin 0.
    if (value < from_) {
        ++below_;
        return;
    }
    const int bin = (value - from_) / width_;
    if (bin >= bins_)
        ++above_;
    else
        ++counts_[static_cast<std::size_t>(bin)];
}

std::int64_t BandHistogram::highest() const
{
    return *std::max_element(counts_.begin(), counts_.begin() + bins_);
}

}  // namespace tarnov
