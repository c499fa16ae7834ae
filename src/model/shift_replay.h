// SPDX-License-Identifier: GPL-3.0-or-later
// A recorded run taken again measurement by measurement, through the same
// quality statistics and control chart as the live run, at the times the
// recording gives (not now), so that a shift read back from its file gives
// the summary and the violations the live windows showed. Shared by the
// GUI's File > Open recording… and `tarnovctl stats`. Constant memory: the
// violations are handed out as they come, not kept. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/control_chart.h"
#include "model/measurement_values.h"
#include "model/quality_statistics.h"
#include "model/wall_time.h"

namespace tarnov {

class ShiftReplay {
public:
    explicit ShiftReplay(const ControlChartSettings& settings = {});

    // The recorded measurement seq (from 1) taken at `at`; the violations it completes.
    std::vector<Violation> Take(std::uint64_t seq, const WallTime& at, const MeasurementValues& m);

    const QualityStatistics& statistics() const { return statistics_; }
    const ControlChart& chart() const { return chart_; }
    std::optional<Band> band() const { return statistics_.band(); }
    std::int64_t measurements() const { return measurements_; }
    std::optional<WallTime> first() const { return first_; }
    std::optional<WallTime> last() const { return last_; }
    // How often a new band restarted the statistics, and the last such change.
    std::int64_t restarts() const { return restarts_; }
    const std::string& lastRestart() const { return lastRestart_; }

private:
    QualityStatistics statistics_;
    ControlChart chart_;
    std::int64_t measurements_ = 0;
    std::optional<WallTime> first_;
    std::optional<WallTime> last_;
    std::int64_t restarts_ = 0;
    std::string lastRestart_;
};

// "2300000 measurements from 2027-01-02T06:00:00.000+01:00 to …", or
// "No measurements" for a recording without any.
std::string ReplaySpan(const ShiftReplay& replay);

// The summary: the span, the quality statistics as `measure` prints them,
// the control chart's limits and how often each rule broke.
std::string ReplaySummary(const ShiftReplay& replay);

}  // namespace tarnov
