// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/control_chart.h"
#include "model/control_chart_text.h"
#include "model/control_limits.h"
#include "model/run_rules.h"

namespace tarnov {
namespace {

// A baseline of two values with mean 100 and MR̄ 1.128: sigma is exactly 1,
// so the zones lie at 101, 102 and 103.0005 (UCL = 100 + 2.66 · 1.128).
// In doubles sigma comes out a hair below 1: a case's values keep clear of
// the zone lines, which a point on the line itself would cross by rounding.
const std::vector<double> kUnitSigmaBaseline{99.436, 100.564};

// The time follows from seq at 40 ms a measurement, so a test can work out the time of a given seq
// by calling this again, whatever the value.
ChartSample Sample(std::uint64_t seq, double value)
{
    return {seq, WallTime{1'700'000'000'000 + static_cast<std::int64_t>(seq) * 40, 0}, value};
}

// Feeds values as seq first, first + 1, …; the first violation of rule, if any.
std::optional<Violation> FirstOf(ControlChart& chart, RunRule rule, const std::vector<double>& values,
                                 std::uint64_t first)
{
    // Keeps feeding after the first match, so the chart has taken all the values when this
    // returns. Callers rely on that for its counts and points, and some call it only to feed a
    // baseline and drop the result.
    std::optional<Violation> found;
    for (std::size_t i = 0; i < values.size(); ++i)
        for (Violation& v : chart.Take(Sample(first + i, values[i])))
            if (v.rule == rule && !found)
                found = std::move(v);
    return found;
}

ControlChart UnitSigmaChart()
{
    // The baseline length equals the number of values, so the second one completes it and the next
    // sample is the first to be judged. EXPECT is used because a gtest ASSERT cannot stand in a
    // function that returns a value.
    ControlChart chart({static_cast<int>(kUnitSigmaBaseline.size()), std::nullopt, {}});
    for (std::size_t i = 0; i < kUnitSigmaBaseline.size(); ++i)
        EXPECT_TRUE(chart.Take(Sample(i + 1, kUnitSigmaBaseline[i])).empty()) << "the baseline judges nothing";
    return chart;
}

// The two baseline values take seq 1 and 2.
constexpr std::uint64_t kFirstAfterBaseline = 3;

TEST(ControlLimits, OfAKnownSeriesByHand)
{
    // mean 60 / 5 = 12; moving ranges 2, 1, 4, 3: MR̄ 2.5.
    const std::vector<double> series{10, 12, 11, 15, 12};
    const std::optional<ControlLimits> limits = BaselineLimits(series);
    ASSERT_TRUE(limits);
    EXPECT_DOUBLE_EQ(limits->centre, 12.0);
    EXPECT_DOUBLE_EQ(limits->mrBar, 2.5);
    // 12 ± 2.66 · 2.5 gives 18.65 and 5.35. The range chart's limit is 3.267 · 2.5 = 8.1675, and
    // sigma is 2.5 / 1.128.
    EXPECT_DOUBLE_EQ(limits->ucl(), 18.65);
    EXPECT_DOUBLE_EQ(limits->lcl(), 5.35);
    EXPECT_DOUBLE_EQ(limits->mrUcl(), 8.1675);
    EXPECT_NEAR(limits->sigma(), 2.216312, 1e-6);

    EXPECT_FALSE(BaselineLimits(std::vector<double>{12})) << "one value has no moving range";
    const auto unit = BaselineLimits(kUnitSigmaBaseline);
    ASSERT_TRUE(unit);
    EXPECT_NEAR(unit->sigma(), 1.0, 1e-12);
}

// One rule with a series that breaks it at the last value and another that comes close without
// doing so. Both are fed right after the unit-sigma baseline.
struct RuleCase {
    const char* name;
    RunRule rule;
    std::vector<double> trips;                // breaks rule at its last value
    // Need not be consecutive: a point inside the rule's window that is not itself beyond the zone
    // line stays unmarked, as with {2, 4} for 2 of 3.
    std::vector<std::uint64_t> marks;         // the points it marks, counted from 1 in trips
    // Comes close in different ways: 97.0 stays just above the LCL of 96.9995, 2σ points lie on
    // opposite sides or too far apart, a value on the centre breaks a one-sided run, and a
    // repeated 100.6 breaks a trend.
    std::vector<double> oneShort;             // never breaks it
};

const std::vector<RuleCase>& RuleCases()
{
    // Built once and shared, since two tests go through the same table. The one-sided runs
    // alternate between two values so that they neither trend nor repeat.
    static const std::vector<RuleCase> cases{
        {"beyond UCL", RunRule::BeyondLimits, {100, 101, 104}, {3}, {100, 103, 97, 101}},
        {"beyond LCL", RunRule::BeyondLimits, {100, 96.9}, {2}, {100, 97.0, 99}},
        {"2 of 3 above 2σ", RunRule::TwoOfThree, {100, 102.5, 101, 102.5}, {2, 4}, {102.5, 101, 101, 102.5, 101.9}},
        {"2 of 3 below 2σ", RunRule::TwoOfThree, {97.5, 97.5}, {1, 2}, {97.5, 102.5, 98.5, 97.5}},
        {"4 of 5 above 1σ", RunRule::FourOfFive, {101.5, 101.5, 100, 101.5, 101.5}, {1, 2, 4, 5},
         {101.5, 101.5, 100, 100, 101.5, 100.9}},
        {"4 of 5 below 1σ", RunRule::FourOfFive, {98.5, 98.5, 98.5, 98.5}, {1, 2, 3, 4},
         {98.5, 98.5, 101.5, 98.5, 100, 98.5}},
        {"8 above the centre", RunRule::EightOnOneSide, {100.5, 100.2, 100.5, 100.2, 100.5, 100.2, 100.5, 100.2},
         {1, 2, 3, 4, 5, 6, 7, 8}, {100.5, 100.2, 100.5, 100.2, 100.5, 100.2, 100.5, 100, 100.5}},
        {"8 below the centre", RunRule::EightOnOneSide, {99.5, 99.8, 99.5, 99.8, 99.5, 99.8, 99.5, 99.8},
         {1, 2, 3, 4, 5, 6, 7, 8}, {99.5, 99.8, 99.5, 99.8, 99.5, 99.8, 99.5}},
        {"6 rising", RunRule::SixTrending, {99.0, 99.4, 99.8, 100.2, 100.6, 101.0}, {1, 2, 3, 4, 5, 6},
         {99.0, 99.4, 99.8, 100.2, 100.6, 100.6, 101.0}},
        {"6 falling", RunRule::SixTrending, {101.0, 100.6, 100.2, 99.8, 99.4, 99.0}, {1, 2, 3, 4, 5, 6},
         {101.0, 100.6, 100.2, 99.8, 99.4}},
        {"15 the same", RunRule::Stuck, std::vector<double>(15, 100.0),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         [] {
             // Two runs of 14 equal values, 28 in all: the change to 100.1 has to start the count
             // again, or the fifteenth value would break the rule.
             std::vector<double> v(14, 100.0);
             v.insert(v.end(), 14, 100.1);
             return v;
         }()},
    };
    return cases;
}

std::vector<std::uint64_t> AfterBaseline(const std::vector<std::uint64_t>& marks)
{
    std::vector<std::uint64_t> seqs;
    // Marks count from 1 and the first judged seq is 3, so mark 1 becomes seq 3 and mark 4 becomes
    // seq 6.
    for (const std::uint64_t m : marks)
        seqs.push_back(m + kFirstAfterBaseline - 1);
    return seqs;
}

TEST(RunRules, EachTripsAtItsIndexAndNotOneShort)
{
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.name);
        ControlChart chart = UnitSigmaChart();
        const std::optional<Violation> v = FirstOf(chart, c.rule, c.trips, kFirstAfterBaseline);
        ASSERT_TRUE(v);
        // FirstOf returns the earliest violation, so this also shows that the rule did not trip
        // before the last value. Three values after the baseline end at seq 5.
        EXPECT_EQ(v->completedBy.seq, kFirstAfterBaseline + c.trips.size() - 1);
        EXPECT_DOUBLE_EQ(v->completedBy.value, c.trips.back());
        EXPECT_EQ(v->points, AfterBaseline(c.marks));
        EXPECT_EQ(v->limits, *chart.limits());
        EXPECT_EQ(chart.count(c.rule).times, 1);
        // Goes through all the kept points, the baseline's included, so a mark on a point outside
        // the violation fails too.
        for (const ControlChart::Point& p : chart.points()) {
            // Rule n has bit n - 1 of brokenRules: rule 5 is bit 4.
            const bool marked = (p.brokenRules >> (RuleNumber(c.rule) - 1)) & 1u;
            const bool expected = std::count(v->points.begin(), v->points.end(), p.sample.seq) > 0;
            EXPECT_EQ(marked, expected) << "seq " << p.sample.seq;
        }

        ControlChart shortChart = UnitSigmaChart();
        EXPECT_FALSE(FirstOf(shortChart, c.rule, c.oneShort, kFirstAfterBaseline));
        EXPECT_EQ(shortChart.count(c.rule).times, 0);
    }
}

TEST(RunRules, ANewBaselineForgetsTheRunSoFar)
{
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.name);
        ControlChart chart = UnitSigmaChart();
        // Leaves the run one value short of completion, the state in which a Reset that kept any
        // of it would show.
        const std::vector<double> allButLast(c.trips.begin(), c.trips.end() - 1);
        EXPECT_FALSE(FirstOf(chart, c.rule, allButLast, kFirstAfterBaseline));
        chart.Reset();
        EXPECT_FALSE(chart.limits());
        EXPECT_TRUE(chart.points().empty());
        // The baseline values arrive again from seq 1 and must not be judged, nor join the values
        // fed before the Reset.
        EXPECT_FALSE(FirstOf(chart, c.rule, kUnitSigmaBaseline, 1)) << "the new baseline";
        // Beyond the limits a single point is enough, so that rule's last value rightly trips it
        // again.
        if (c.rule != RunRule::BeyondLimits) {
            EXPECT_FALSE(FirstOf(chart, c.rule, {c.trips.back()}, kFirstAfterBaseline))
                << "the point that completed the run before the Reset completes none after it";
        }
        // The whole run again trips the rule where it did on a fresh chart.
        ControlChart again = UnitSigmaChart();
        again.Reset();
        // Called only to feed the new baseline.
        FirstOf(again, c.rule, kUnitSigmaBaseline, 1);
        const auto v = FirstOf(again, c.rule, c.trips, kFirstAfterBaseline);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->completedBy.seq, kFirstAfterBaseline + c.trips.size() - 1);
    }
}

TEST(RunRules, ALongRunIsReportedOncePerFullRun)
{
    ControlChart chart = UnitSigmaChart();
    std::vector<std::uint64_t> completions;
    // 17 values above the centre, alternating so that they are not equal. A completed run starts
    // the count afresh: the 8th and 16th values complete one, seq 10 and 18, and the 17th begins a
    // third.
    for (std::uint64_t i = 0; i < 17; ++i)
        for (const Violation& v : chart.Take(Sample(kFirstAfterBaseline + i, i % 2 ? 100.2 : 100.5)))
            if (v.rule == RunRule::EightOnOneSide)
                completions.push_back(v.completedBy.seq);
    EXPECT_EQ(completions, (std::vector<std::uint64_t>{kFirstAfterBaseline + 7, kFirstAfterBaseline + 15}));
    EXPECT_EQ(chart.count(RunRule::EightOnOneSide).times, 2);
    // Sample derives its time from seq alone, so the value 0 does not matter here.
    EXPECT_EQ(chart.count(RunRule::EightOnOneSide).last, Sample(kFirstAfterBaseline + 15, 0).time);
}

TEST(RunRules, SwitchesAndTheStuckCount)
{
    // A baseline of two values, as in UnitSigmaChart, but with the settings at hand so they can be
    // changed and applied again.
    ControlChartSettings settings{2, std::nullopt, {}};
    settings.rules.set(RunRule::SixTrending, false);
    settings.rules.stuckCount = 3;
    ControlChart chart(settings);
    // Feeds the baseline as seq 1 and 2; the six rising values below then take 3 to 8.
    FirstOf(chart, RunRule::Stuck, kUnitSigmaBaseline, 1);
    EXPECT_FALSE(FirstOf(chart, RunRule::SixTrending, {99.0, 99.4, 99.8, 100.2, 100.6, 101.0}, 3)) << "off";

    // Turned on, it judges only from here: two more rising points are not six.
    settings.rules.set(RunRule::SixTrending, true);
    chart.Configure(settings);
    EXPECT_TRUE(chart.limits()) << "switches keep the baseline";
    EXPECT_FALSE(FirstOf(chart, RunRule::SixTrending, {101.2, 101.4}, 9));
    // With 101.2 and 101.4 from seq 9 and 10, these four make six rising points since the rule was
    // turned on.
    EXPECT_TRUE(FirstOf(chart, RunRule::SixTrending, {101.6, 101.8, 102.0, 102.2}, 11));

    const auto stuck = FirstOf(chart, RunRule::Stuck, {100.0, 100.0, 100.0}, 15);
    ASSERT_TRUE(stuck);
    // Seq 15 to 17 are the three equal values.
    EXPECT_EQ(stuck->completedBy.seq, 17u) << "3 the same, as set";
}

TEST(ControlChart, FixedLimitsNeedNoBaseline)
{
    ControlChart chart({25, ControlLimits{200.0, 1.128}, {}});
    EXPECT_EQ(chart.limits(), (ControlLimits{200.0, 1.128}));
    // Judged from the very first value: the range 1.128 gives an UCL of 203.0005, and 204 lies
    // beyond it.
    EXPECT_TRUE(FirstOf(chart, RunRule::BeyondLimits, {200, 204}, 1));
    chart.Reset();
    EXPECT_EQ(chart.limits(), (ControlLimits{200.0, 1.128})) << "a Reset keeps fixed limits";
    // The Reset clears the counts although the limits stay.
    EXPECT_EQ(chart.count(RunRule::BeyondLimits).times, 0);

    // Taking the fixed limits away leaves none until 25 new values have arrived.
    chart.Configure({25, std::nullopt, {}});
    EXPECT_FALSE(chart.limits()) << "unfixed, a baseline begins";
    EXPECT_EQ(BaselineText(chart), "Baseline: 0 of 25 values");
}

TEST(ControlChart, KeepsTheLastPointsWithTheirMovingRange)
{
    ControlChart chart({25, std::nullopt, {}});
    // A hundred more than the chart keeps, so seq 1 to 100 fall out and 101 is the oldest left.
    const int taken = ControlChart::kShownPoints + 100;
    // The values repeat 1, 2, 0, which gives neighbouring points different ranges.
    for (int i = 1; i <= taken; ++i)
        chart.Take(Sample(static_cast<std::uint64_t>(i), i % 3));
    ASSERT_EQ(chart.points().size(), static_cast<std::size_t>(ControlChart::kShownPoints));
    EXPECT_EQ(chart.points().front().sample.seq, 101u);
    EXPECT_EQ(chart.points().back().sample.seq, static_cast<std::uint64_t>(taken));
    EXPECT_DOUBLE_EQ(*chart.points().back().movingRange, 2.0);  // 600 % 3 after 599 % 3
    chart.Reset();
    chart.Take(Sample(1, 5));
    // A range needs a value before it, and those from before the Reset do not count.
    EXPECT_FALSE(chart.points().front().movingRange) << "the first value after a Reset has no range";
}

TEST(OpenRule, OpensAtAViolationAndClosesAfterACalmBaselinesWorth)
{
    // Violations with just the rule filled in, as the open rule is all that is checked here.
    const auto broken = [](std::vector<RunRule> rules) {
        std::vector<Violation> violations;
        for (const RunRule rule : rules)
            violations.push_back(Violation{rule, {}, {}, {}});
        return violations;
    };
    struct Case {
        const char* name;
        std::vector<RunRule> first;  // the violations of the first measurement
        // The measurement that follows with `then` is one more calm one when that list is empty.
        // So calm - 2 here makes kCalmToClose - 1 in all and the rule stays open, while calm - 1
        // makes the full number and closes it.
        int calm;                    // measurements without one after it
        std::vector<RunRule> then;   // the violations of the next
        std::optional<RunRule> open;
    };
    const int calm = OpenRule::kCalmToClose;
    const std::vector<Case> cases{
        {"calm from the start", {}, calm * 2, {}, std::nullopt},
        {"one short of closing", {RunRule::SixTrending}, calm - 2, {}, RunRule::SixTrending},
        {"closed at the full calm run", {RunRule::SixTrending}, calm - 1, {}, std::nullopt},
        {"another rule broken is the one open", {RunRule::SixTrending}, 0, {RunRule::BeyondLimits},
         RunRule::BeyondLimits},
        {"of two at once the last published", {RunRule::TwoOfThree, RunRule::EightOnOneSide}, 0, {},
         RunRule::EightOnOneSide},
    };
    for (const Case& c : cases) {
        OpenRule state;
        state.Take(broken(c.first));
        for (int i = 0; i < c.calm; ++i)
            state.Take({});
        // Taken in every case, even with an empty list.
        state.Take(broken(c.then));
        EXPECT_EQ(state.open(), c.open) << c.name;
    }

    // A violation before the end starts the calm run anew.
    OpenRule state;
    // Two calm runs, each one short of closing, with a violation between them. If the count
    // carried on across the violation, the rule would have closed during the second run.
    state.Take(broken({RunRule::Stuck}));
    for (int i = 0; i < calm - 1; ++i)
        state.Take({});
    state.Take(broken({RunRule::Stuck}));
    for (int i = 0; i < calm - 1; ++i)
        state.Take({});
    EXPECT_EQ(state.open(), RunRule::Stuck);
    // The one calm measurement still lacking.
    state.Take({});
    EXPECT_FALSE(state.open());
}

TEST(OpenRule, TheChartOpensItAtATrendAndANewBaselineClosesIt)
{
    ControlChart chart = UnitSigmaChart();
    EXPECT_FALSE(chart.openRule());
    ASSERT_TRUE(FirstOf(chart, RunRule::SixTrending, {99.0, 99.4, 99.8, 100.2, 100.6, 101.0}, kFirstAfterBaseline));
    EXPECT_EQ(chart.openRule(), RunRule::SixTrending);
    // Closes the rule at once, without waiting for a calm run.
    chart.Reset();
    EXPECT_FALSE(chart.openRule());
}

TEST(ControlChartText, CountsLimitsAndViolations)
{
    // 2027-01-03 10:42:17.123 UTC.
    const WallTime at{1'798'972'937'123, 0};
    // The time comes without a date, in the offset stored with it: 0 here, while 3600 seconds
    // further down turns 10:42 into 11:42. The word "times" changes to "time" for a count of 1,
    // and a default count reads "none".
    EXPECT_EQ(RuleCountText(RunRule::TwoOfThree, {3, at}), "Rule 2: 3 times, last 10:42:17.123");
    EXPECT_EQ(RuleCountText(RunRule::TwoOfThree, {1, at}), "Rule 2: 1 time, last 10:42:17.123");
    EXPECT_EQ(RuleCountText(RunRule::Stuck, {}), "Rule 6: none");
    EXPECT_EQ(TimeOfDay(WallTime{1'798'972'937'123, 3600}), "11:42:17.123") << "local time";

    // The same limits as in the series worked by hand, so the text shows UCL 18.650 and LCL 5.350,
    // and 8.1675 rounds to 8.168.
    const Violation v{RunRule::SixTrending, {123, at, 512}, ControlLimits{12.0, 2.5}, {118, 119, 120, 121, 122, 123}};
    EXPECT_EQ(ViolationText(v, TimeShown::TimeOfDay),
              "Rule 5 (6 in a row rising or falling) at seq 123, 10:42:17.123: Mvalue 512; "
              "centre 12.000, UCL 18.650, LCL 5.350, MR̄ 2.500, MR UCL 8.168");
    // Only the time differs between the two forms, so the search covers just the part around it,
    // now with date and offset.
    EXPECT_NE(ViolationText(v, TimeShown::Iso8601).find("at seq 123, 2027-01-03T10:42:17.123+00:00: "),
              std::string::npos);
}

}  // namespace
}  // namespace tarnov
