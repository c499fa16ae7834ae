// SPDX-License-Identifier: GPL-3.0-or-later
// How well the measured value sits in its tolerance band: the statistics of
// Mvalue and umValue, the values outside the band, Cp, Cpk and a histogram,
// over every measurement reply since the last restart. Constant memory,
// however long it runs. Pure.
#pragma once

#include <cstdint>
#include <optional>

#include "model/band_histogram.h"
#include "model/measurement_values.h"
#include "model/running_statistics.h"

namespace tarnov {

class QualityStatistics {
public:
    enum class Added {
        Counted,
        // The reply's band differs from the one counted so far: the values
        // before it were judged against another band, so they were dropped
        // and this reply is the first of a new count.
        Restarted,
    };

    // The band is the one the sensor reports with the reply (its tVal and
    // tol), the band it judges Mvalue by.
    Added Add(const MeasurementValues& m);

    // Forgets every value; the band stays until the next reply brings one.
    void Reset();

    std::int64_t count() const { return mvalue_.count(); }
    const RunningStatistics& mvalue() const { return mvalue_; }
    const RunningStatistics& umValue() const { return umValue_; }
    std::optional<Band> band() const { return band_; }
    std::int64_t outOfBand() const { return outOfBand_; }
    std::optional<double> outOfBandShare() const;  // 0 to 1; none without values
    const std::optional<BandHistogram>& histogram() const { return histogram_; }

    // (USL − LSL) / 6s and min(USL − mean, mean − LSL) / 3s of Mvalue. None
    // below two values or when s is 0: there is no spread to compare the band with.
    std::optional<double> cp() const;
    std::optional<double> cpk() const;

private:
    void Restart(Band band);

    RunningStatistics mvalue_;
    RunningStatistics umValue_;
    std::optional<Band> band_;
    std::optional<BandHistogram> histogram_;
    std::int64_t outOfBand_ = 0;
};

}  // namespace tarnov
