// SPDX-License-Identifier: GPL-3.0-or-later
// The run rules of a control chart of individuals (the Western Electric
// rules with Nelson's trend and a stuck reading), judged point by point
// against fixed limits. Sigma is MR̄ / d2; rule 1 is judged against the
// control limits themselves, so that a point marked lies beyond the line
// drawn. A point counts in at most one violation of each rule: a rule that
// fired starts its run anew after the point that completed it, so a long
// run is reported once per full run, not at every point. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "model/control_limits.h"
#include "model/wall_time.h"

namespace tarnov {

enum class RunRule {
    BeyondLimits = 1,    // one point beyond 3 sigma (outside UCL or LCL)
    TwoOfThree = 2,      // 2 of 3 in a row beyond 2 sigma on one side
    FourOfFive = 3,      // 4 of 5 in a row beyond 1 sigma on one side
    EightOnOneSide = 4,  // 8 in a row on one side of the centre line
    SixTrending = 5,     // 6 in a row, each above (or each below) the one before
    Stuck = 6,           // the same reading N times in a row
};
inline constexpr int kRunRuleCount = 6;

// "1 point beyond 3σ", … as the window, the lines and the alarms name them.
std::string_view RuleName(RunRule rule);
constexpr int RuleNumber(RunRule rule) { return static_cast<int>(rule); }
constexpr RunRule RuleOfNumber(int number) { return static_cast<RunRule>(number); }

struct RuleSwitches {
    std::array<bool, kRunRuleCount> on{true, true, true, true, true, true};
    int stuckCount = 15;  // rule 6: this many equal readings in a row

    bool isOn(RunRule rule) const { return on[static_cast<std::size_t>(RuleNumber(rule) - 1)]; }
    void set(RunRule rule, bool value) { on[static_cast<std::size_t>(RuleNumber(rule) - 1)] = value; }
};

// One measurement as the rules see it: seq numbers the measurements of a
// run (the publisher's seq, a CSV's line), time is when it was measured.
struct ChartSample {
    std::uint64_t seq = 0;
    WallTime time;
    double value = 0.0;
};

// A rule broken, by the measurement that completed it: what an alarm says.
struct Violation {
    RunRule rule = RunRule::BeyondLimits;
    ChartSample completedBy;
    ControlLimits limits;
    std::vector<std::uint64_t> points;  // the seq of each point it marks, oldest first
};

class RunRules {
public:
    RunRules(ControlLimits limits, RuleSwitches switches);

    // Judges the next measurement; the violations it completes, by rule number.
    std::vector<Violation> Take(const ChartSample& sample);

    // Rules turned off forget their run; the others keep theirs.
    void SetSwitches(const RuleSwitches& switches);
    const ControlLimits& limits() const { return limits_; }

private:
    // The newest points, at most count, that rule has not used for a violation yet.
    std::vector<ChartSample> lastFree(RunRule rule, int count) const;
    // The newest count points, all free for rule; none when fewer are.
    std::optional<std::vector<ChartSample>> lastRun(RunRule rule, int count) const;
    std::optional<Violation> judge(RunRule rule) const;
    std::optional<Violation> beyondLimits() const;
    std::optional<Violation> manyBeyond(RunRule rule, int of, int needed, double sigmas) const;
    std::optional<Violation> oneSide() const;
    std::optional<Violation> trending() const;
    std::optional<Violation> stuck() const;
    Violation violation(RunRule rule, std::vector<std::uint64_t> points) const;

    ControlLimits limits_;
    RuleSwitches switches_;
    std::deque<ChartSample> recent_;  // newest last, as many as the longest rule needs
    std::array<std::optional<std::uint64_t>, kRunRuleCount> usedUpTo_{};  // per rule: the seq that completed its last violation
};

}  // namespace tarnov
