// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/control_chart.h"

#include <algorithm>
#include <cmath>

namespace tarnov {

// Take works in two phases, told apart by whether rules_ holds a value. While it is empty, a
// sample only joins the plotted points and the baseline; once the baseline is full, or from the
// start with fixed limits, samples are judged, and the violations are marked on points_, counted
// and passed to openRule_. Reset goes back to the start of this path.
ControlChart::ControlChart(ControlChartSettings settings) : settings_(settings)
{
    settings_.baselineSize = std::max(settings_.baselineSize, kSmallestBaseline);
    Reset();
}

void ControlChart::Reset()
{
    baseline_.clear();
    points_.clear();
    previous_.reset();
    counts_ = {};
    openRule_.Reset();
    rules_.reset();
    if (settings_.fixed)
        rules_.emplace(*settings_.fixed, settings_.rules);
}

void ControlChart::Configure(const ControlChartSettings& settings)
{
    // The stored size has already been raised to the minimum, so the new one is raised before
    // comparing; otherwise a requested size of 1 against a stored 2 would restart the chart at
    // each call.
    const bool restart = settings.fixed != settings_.fixed ||
                         std::max(settings.baselineSize, kSmallestBaseline) != settings_.baselineSize;
    const RuleSwitches rules = settings.rules;
    if (restart) {
        settings_ = settings;
        settings_.baselineSize = std::max(settings_.baselineSize, kSmallestBaseline);
        Reset();
        return;
    }
    settings_.rules = rules;
    if (rules_)
        rules_->SetSwitches(rules);
}

std::optional<ControlLimits> ControlChart::limits() const
{
    if (rules_)
        return rules_->limits();
    return std::nullopt;
}

std::vector<Violation> ControlChart::Take(const ChartSample& sample)
{
    Point point{sample, std::nullopt, 0};
    if (previous_)
        point.movingRange = std::abs(sample.value - *previous_);
    previous_ = sample.value;
    points_.push_back(point);
    if (points_.size() > static_cast<std::size_t>(kShownPoints))
        points_.pop_front();

    if (!rules_) {
        // The value that completes the baseline is not judged itself: with a size of 25, the 26th
        // sample is the first the rules see.
        takeIntoBaseline(sample.value);
        return {};
    }
    std::vector<Violation> broken = rules_->Take(sample);
    for (const Violation& v : broken) {
        mark(v);
        record(v);
    }
    // Passed on even when empty, because openRule_ counts the samples without a violation in order
    // to close.
    openRule_.Take(broken);
    return broken;
}

void ControlChart::takeIntoBaseline(double value)
{
    baseline_.push_back(value);
    if (static_cast<int>(baseline_.size()) < settings_.baselineSize)
        return;
    // The dereference relies on baselineSize being at least 2, as BaselineLimits is empty only
    // below two values.
    rules_.emplace(*BaselineLimits(baseline_), settings_.rules);
}

void ControlChart::mark(const Violation& v)
{
    // Rule 1 sets bit 0 (value 1), rule 5 sets bit 4 (value 16).
    const unsigned bit = 1u << (RuleNumber(v.rule) - 1);
    // The points of a violation are the newest, so the search from the end is short.
    auto point = points_.rbegin();
    for (auto seq = v.points.rbegin(); seq != v.points.rend(); ++seq) {
        // Both walks go from newest to oldest and point never turns back, so the sequence numbers
        // must ascend in points_ and in v.points. A number already dropped from points_ matches
        // nothing and is passed over.
        while (point != points_.rend() && point->sample.seq > *seq)
            ++point;
        if (point != points_.rend() && point->sample.seq == *seq)
            point->brokenRules |= bit;
    }
}

void ControlChart::record(const Violation& v)
{
    RuleCount& c = counts_[static_cast<std::size_t>(RuleNumber(v.rule) - 1)];
    ++c.times;
    c.last = v.completedBy.time;
}

}  // namespace tarnov
