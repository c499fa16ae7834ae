// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/shift_replay.h"

#include "model/control_chart_text.h"
#include "model/statistics_text.h"

namespace tarnov {

// Feeds each recorded measurement to the quality statistics and then to the control chart, while
// counting measurements and band changes and noting the time span. The text functions below only
// read that state, so they can be called at any point of a replay.
ShiftReplay::ShiftReplay(const ControlChartSettings& settings) : chart_(settings) {}

std::vector<Violation> ShiftReplay::Take(std::uint64_t seq, const WallTime& at, const MeasurementValues& m)
{
    // Copied before Add, which may replace the band; the change text needs the old and the new
    // one.
    const std::optional<Band> before = statistics_.band();
    if (statistics_.Add(m) == QualityStatistics::Added::Restarted) {
        ++restarts_;
        lastRestart_ = BandChangeText(*before, *statistics_.band());
    }
    ++measurements_;
    // Set once, while last_ moves with every call: the span follows the order of the calls, not
    // the earliest and latest times.
    if (!first_)
        first_ = at;
    last_ = at;
    return chart_.Take({seq, at, static_cast<double>(m.Mvalue)});
}

std::string ReplaySpan(const ShiftReplay& replay)
{
    if (replay.measurements() == 0)
        return "No measurements";
    const std::int64_t n = replay.measurements();
    return std::to_string(n) + (n == 1 ? " measurement" : " measurements") + " from " + Iso8601(*replay.first()) +
           " to " + Iso8601(*replay.last());
}

std::string ReplaySummary(const ShiftReplay& replay)
{
    std::string text = ReplaySpan(replay) + "\n";
    if (replay.restarts() > 0)
        text += replay.lastRestart() + " (" + std::to_string(replay.restarts()) +
                (replay.restarts() == 1 ? " band change in all)\n" : " band changes in all)\n");
    text += StatisticsSummary(replay.statistics());
    const ControlChart& chart = replay.chart();
    text += BaselineText(chart) + ": " + LimitsText(chart.limits()) + "\n";
    // Rule numbers start at 1, so the loop includes kRunRuleCount; rules that never fired get a
    // line too.
    for (int n = 1; n <= kRunRuleCount; ++n)
        text += RuleCountText(RuleOfNumber(n), chart.count(RuleOfNumber(n))) + "\n";
    return text;
}

}  // namespace tarnov
