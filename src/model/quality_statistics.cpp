// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/quality_statistics.h"

#include <algorithm>
#include <cmath>

namespace tarnov {
namespace {

// A quotient that overflowed (an s of a denormal's size) is as undefined as s == 0.
std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

// The band is checked before anything is added, because Restart clears the sums. The reply that
// brings a new band is thus the first value counted in it.
QualityStatistics::Added QualityStatistics::Add(const MeasurementValues& m)
{
    const Band band{m.tVal, m.tol};
    Added added = Added::Counted;
    if (band_ != band) {
        // count() has to be read before Restart zeroes it. The very first reply also comes through
        // here, as band_ is still empty, and reports Counted.
        added = count() > 0 ? Added::Restarted : Added::Counted;
        Restart(band);
    }
    mvalue_.Add(m.Mvalue);
    umValue_.Add(m.umValue);
    // The histogram exists by now, since the first Add goes through Restart.
    histogram_->Add(m.Mvalue);
    if (!band.contains(m.Mvalue))
        ++outOfBand_;
    return added;
}

void QualityStatistics::Reset()
{
    // Without a band no reply has come yet, so there is nothing to forget.
    if (band_)
        Restart(*band_);
}

void QualityStatistics::Restart(Band band)
{
    mvalue_ = {};
    umValue_ = {};
    band_ = band;
    histogram_.emplace(band);
    outOfBand_ = 0;
}

std::optional<double> QualityStatistics::outOfBandShare() const
{
    if (count() == 0)
        return std::nullopt;
    return static_cast<double>(outOfBand_) / static_cast<double>(count());
}

std::optional<double> QualityStatistics::cp() const
{
    const std::optional<double> s = mvalue_.sampleStdDev();
    if (!s || *s == 0.0)
        return std::nullopt;
    return Finite((band_->upper() - band_->lower()) / (6.0 * *s));
}

std::optional<double> QualityStatistics::cpk() const
{
    const std::optional<double> s = mvalue_.sampleStdDev();
    if (!s || *s == 0.0)
        return std::nullopt;
    const double mean = *mvalue_.mean();
    // The nearer limit decides: a band from 90 to 110 with mean 104 and s = 1 gives min(6, 14) / 3
    // = 2. A mean outside the band makes it negative.
    return Finite(std::min(band_->upper() - mean, mean - band_->lower()) / (3.0 * *s));
}

}  // namespace tarnov
