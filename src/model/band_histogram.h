// SPDX-License-Identifier: GPL-3.0-or-later
// The tolerance band of the measured value and a histogram of fixed bins
// around it. Pure.
#pragma once

#include <array>
#include <cstdint>

namespace tarnov {

// target ± tolerance, in the units of Mvalue; both limits belong to the band.
// Signed, as the readouts' tolerance colour computes it.
struct Band {
    int target = 0;
    int tolerance = 0;

    int lower() const { return target - tolerance; }
    int upper() const { return target + tolerance; }
    bool contains(int value) const { return value >= lower() && value <= upper(); }
    friend bool operator==(const Band&, const Band&) = default;
};

// Counts of whole values in bins of one integer width over the band and as
// much again on each side (three tolerances each way of the target, at least
// kMinHalfSpan), plus the values below and above that range. Mvalue is a whole
// number: bins of a whole width each hold the same number of possible values,
// so a flat process shows a flat histogram, not a comb.
class BandHistogram {
public:
    static constexpr int kMaxBins = 60;
    static constexpr int kMinHalfSpan = 12;  // a band of no tolerance still shows its neighbourhood

    explicit BandHistogram(Band band);

    void Add(int value);

    int bins() const { return bins_; }
    int binWidth() const { return width_; }
    int binFrom(int bin) const { return from_ + bin * width_; }      // first value of the bin
    int binTo(int bin) const { return binFrom(bin) + width_ - 1; }  // last value of the bin
    std::int64_t count(int bin) const { return counts_[static_cast<std::size_t>(bin)]; }
    std::int64_t below() const { return below_; }  // values before the first bin
    std::int64_t above() const { return above_; }  // values after the last bin
    std::int64_t highest() const;               // the largest bin count

private:
    int from_ = 0;
    int width_ = 1;
    int bins_ = 0;
    std::array<std::int64_t, kMaxBins> counts_{};
    std::int64_t below_ = 0;
    std::int64_t above_ = 0;
};

}  // namespace tarnov
