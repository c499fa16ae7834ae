// SPDX-License-Identifier: GPL-3.0-or-later
// The I-MR control chart of one value: its limits from a baseline (the first
// N values after a Reset) or fixed by the user, the run rules judged against
// them, the last points for the plot with the marks of the rules they broke,
// how often each rule broke, and the rule open while the process is out of
// control. Constant memory. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "model/control_limits.h"
#include "model/open_rule.h"
#include "model/run_rules.h"

namespace tarnov {

struct ControlChartSettings {
    int baselineSize = 25;                   // values the limits are computed from
    std::optional<ControlLimits> fixed;      // the user's limits, in place of a baseline
    RuleSwitches rules;
};

class ControlChart {
public:
    static constexpr int kShownPoints = 500;
    static constexpr int kSmallestBaseline = 2;  // the first with a moving range

    struct Point {
        ChartSample sample;
        std::optional<double> movingRange;  // none for the first value after a Reset
        unsigned brokenRules = 0;           // bit n − 1 for rule n
    };
    struct RuleCount {
        std::int64_t times = 0;
        std::optional<WallTime> last;  // when the last violation was completed
    };

    explicit ControlChart(ControlChartSettings settings = {});

    // The violations the sample completes; none while the baseline fills.
    std::vector<Violation> Take(const ChartSample& sample);

    // Forgets the points, the counts and a baseline's limits: the next
    // values are a new baseline (fixed limits hold on).
    void Reset();
    // New limits or baseline size restart as Reset; the rules' switches alone do not.
    void Configure(const ControlChartSettings& settings);

    const ControlChartSettings& settings() const { return settings_; }
    std::optional<ControlLimits> limits() const;
    int baselineTaken() const { return static_cast<int>(baseline_.size()); }
    const std::deque<Point>& points() const { return points_; }
    const RuleCount& count(RunRule rule) const { return counts_[static_cast<std::size_t>(RuleNumber(rule) - 1)]; }
    // The rule open, none while in control (model/open_rule).
    std::optional<RunRule> openRule() const { return openRule_.open(); }

private:
    void takeIntoBaseline(double value);
    void mark(const Violation& v);
    void record(const Violation& v);

    ControlChartSettings settings_;
    std::vector<double> baseline_;
    std::optional<RunRules> rules_;
    std::deque<Point> points_;
    std::optional<double> previous_;
    std::array<RuleCount, kRunRuleCount> counts_{};
    OpenRule openRule_;
};

}  // namespace tarnov
