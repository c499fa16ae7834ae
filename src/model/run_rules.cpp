// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_rules.h"

#include <algorithm>
#include <cmath>

namespace tarnov {
namespace {

// Judges a stream of chart samples by run rules and reports those that the newest sample breaks.
// Take puts the sample into recent_, a bounded history, and calls judge for each rule that is on;
// the checks that look at several points fetch them through lastFree or lastRun. usedUpTo_ links
// one call to the next: it holds, for each rule, the seq up to which points are spent, so a run is
// not reported again with every further point. SetSwitches moves the same mark. All this relies on
// seqs that rise from sample to sample.
constexpr int kTwoOfThreeWindow = 3;
constexpr int kFourOfFiveWindow = 5;
constexpr int kOneSideRun = 8;
constexpr int kTrendRun = 6;

std::size_t IndexOf(RunRule rule)
{
    // Rule numbers start at 1, the slots of usedUpTo_ at 0.
    return static_cast<std::size_t>(RuleNumber(rule) - 1);
}

std::vector<std::uint64_t> SeqsOf(const std::vector<ChartSample>& samples)
{
    std::vector<std::uint64_t> seqs;
    seqs.reserve(samples.size());
    for (const ChartSample& s : samples)
        seqs.push_back(s.seq);
    return seqs;
}

}  // namespace

std::string_view RuleName(RunRule rule)
{
    switch (rule) {
    case RunRule::BeyondLimits:
        return "1 point beyond 3σ";
    case RunRule::TwoOfThree:
        return "2 of 3 beyond 2σ on one side";
    case RunRule::FourOfFive:
        return "4 of 5 beyond 1σ on one side";
    case RunRule::EightOnOneSide:
        return "8 in a row on one side of the centre";
    case RunRule::SixTrending:
        return "6 in a row rising or falling";
    case RunRule::Stuck:
        return "the same reading N times";
    }
    return "";
}

RunRules::RunRules(ControlLimits limits, RuleSwitches switches) : limits_(limits), switches_(switches) {}

void RunRules::SetSwitches(const RuleSwitches& switches)
{
    // A rule turned on, or the stuck rule given another count, judges only
    // the points from here on: those before were not watched by it.
    const std::optional<std::uint64_t> now = recent_.empty() ? std::nullopt : std::optional(recent_.back().seq);
    for (int n = 1; n <= kRunRuleCount; ++n) {
        const RunRule rule = RuleOfNumber(n);
        const bool turnedOn = switches.isOn(rule) && !switches_.isOn(rule);
        const bool recounted = rule == RunRule::Stuck && switches.stuckCount != switches_.stuckCount;
        // lastFree leaves out the marked seq itself, so the next sample is the first that the rule
        // sees. With no history the mark is empty and excludes nothing.
        if (turnedOn || recounted)
            usedUpTo_[IndexOf(rule)] = now;
    }
    // Replaced last, because the loop compares the new switches with the old ones.
    switches_ = switches;
}

std::vector<Violation> RunRules::Take(const ChartSample& sample)
{
    recent_.push_back(sample);
    // Room for the longest run that a rule may ask for: 8 points, or 20 with a stuckCount of 20.
    // The maximum also keeps a count of 0 or less out of the cast.
    const auto longest = static_cast<std::size_t>(std::max(kOneSideRun, switches_.stuckCount));
    while (recent_.size() > longest)
        recent_.pop_front();
    std::vector<Violation> broken;
    for (int n = 1; n <= kRunRuleCount; ++n) {
        const RunRule rule = RuleOfNumber(n);
        if (!switches_.isOn(rule))
            continue;
        // The rules are judged independently, so one sample can break several; they are returned
        // in the order of their numbers.
        if (std::optional<Violation> v = judge(rule)) {
            // Spends the points for this rule alone. After eight on one side a ninth reports
            // nothing, and that rule needs eight new ones.
            usedUpTo_[IndexOf(rule)] = sample.seq;
            broken.push_back(std::move(*v));
        }
    }
    return broken;
}

std::vector<ChartSample> RunRules::lastFree(RunRule rule, int count) const
{
    const std::optional<std::uint64_t>& used = usedUpTo_[IndexOf(rule)];
    std::vector<ChartSample> last;
    for (auto it = recent_.rbegin(); it != recent_.rend() && static_cast<int>(last.size()) < count; ++it) {
        // With rising seqs, the points before a spent one are spent too, so the walk back can stop
        // here.
        if (used && it->seq <= *used)
            break;
        last.push_back(*it);
    }
    // Collected from the newest back; the trend check and manyBeyond rely on the newest being
    // last.
    std::reverse(last.begin(), last.end());
    return last;
}

std::optional<std::vector<ChartSample>> RunRules::lastRun(RunRule rule, int count) const
{
    std::vector<ChartSample> run = lastFree(rule, count);
    // A count of 0 or less must give no run: an empty one would pass the length test, and stuck()
    // would read the front of an empty vector.
    if (count <= 0 || static_cast<int>(run.size()) < count)
        return std::nullopt;
    return run;
}

// Take calls this after it has stored the sample, so recent_ is not empty when beyondLimits and
// violation read its back.
std::optional<Violation> RunRules::judge(RunRule rule) const
{
    switch (rule) {
    case RunRule::BeyondLimits:
        return beyondLimits();
    case RunRule::TwoOfThree:
        return manyBeyond(rule, kTwoOfThreeWindow, 2, 2.0);
    case RunRule::FourOfFive:
        return manyBeyond(rule, kFourOfFiveWindow, 4, 1.0);
    case RunRule::EightOnOneSide:
        return oneSide();
    case RunRule::SixTrending:
        return trending();
    case RunRule::Stuck:
        return stuck();
    }
    return std::nullopt;
}

std::optional<Violation> RunRules::beyondLimits() const
{
    const ChartSample& last = recent_.back();
    // A value exactly on a limit is still inside. No spent mark is needed, as the rule looks at
    // the newest sample alone.
    if (last.value > limits_.ucl() || last.value < limits_.lcl())
        return violation(RunRule::BeyondLimits, {last.seq});
    return std::nullopt;
}

// `needed` of the last `of` points beyond `sigmas` on the side of the newest,
// which must be one of them: otherwise the run was complete a point before.
// Fewer than `of` points will do when `needed` of them are beyond.
std::optional<Violation> RunRules::manyBeyond(RunRule rule, int of, int needed, double sigmas) const
{
    const std::vector<ChartSample> window = lastFree(rule, of);
    if (window.empty())
        return std::nullopt;
    const double reach = sigmas * limits_.sigma();
    const double newest = window.back().value - limits_.centre;
    // For two of three with centre 500 and sigma 10 the reach is 20. The values 525, 503, 522
    // break the rule; 525, 503, 478 do not, as the two far points lie on different sides, and a
    // newest value of 520 ends the check here.
    if (std::abs(newest) <= reach)
        return std::nullopt;
    const bool above = newest > 0;
    std::vector<std::uint64_t> beyond;
    for (const ChartSample& s : window) {
        const double off = s.value - limits_.centre;
        if (above ? off > reach : off < -reach)
            beyond.push_back(s.seq);
    }
    if (static_cast<int>(beyond.size()) < needed)
        return std::nullopt;
    return violation(rule, std::move(beyond));
}

std::optional<Violation> RunRules::oneSide() const
{
    const auto run = lastRun(RunRule::EightOnOneSide, kOneSideRun);
    if (!run)
        return std::nullopt;
    const double centre = limits_.centre;
    // A point exactly on the centre fails this test and the next one, so it interrupts a run on
    // either side.
    const bool allAbove = std::all_of(run->begin(), run->end(), [centre](const ChartSample& s) { return s.value > centre; });
    const bool allBelow = std::all_of(run->begin(), run->end(), [centre](const ChartSample& s) { return s.value < centre; });
    if (!allAbove && !allBelow)
        return std::nullopt;
    return violation(RunRule::EightOnOneSide, SeqsOf(*run));
}

std::optional<Violation> RunRules::trending() const
{
    const auto run = lastRun(RunRule::SixTrending, kTrendRun);
    if (!run)
        return std::nullopt;
    bool rising = true;
    bool falling = true;
    // Six points make five steps. Each step has to go strictly the same way, and two equal
    // neighbours clear both flags.
    for (std::size_t i = 1; i < run->size(); ++i) {
        rising = rising && (*run)[i].value > (*run)[i - 1].value;
        falling = falling && (*run)[i].value < (*run)[i - 1].value;
    }
    if (!rising && !falling)
        return std::nullopt;
    return violation(RunRule::SixTrending, SeqsOf(*run));
}

std::optional<Violation> RunRules::stuck() const
{
    const auto run = lastRun(RunRule::Stuck, switches_.stuckCount);
    if (!run)
        return std::nullopt;
    const double first = run->front().value;
    // Equality is exact, with no tolerance: the smallest change in the reading ends the run.
    if (!std::all_of(run->begin(), run->end(), [first](const ChartSample& s) { return s.value == first; }))
        return std::nullopt;
    return violation(RunRule::Stuck, SeqsOf(*run));
}

Violation RunRules::violation(RunRule rule, std::vector<std::uint64_t> points) const
{
    // Copies the newest sample and the limits it was judged by, so the report stands on its own
    // once the history moves on.
    return Violation{rule, recent_.back(), limits_, std::move(points)};
}

}  // namespace tarnov
