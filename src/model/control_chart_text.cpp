// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/control_chart_text.h"

#include "model/statistics_text.h"

namespace tarnov {

// Turns the chart's state and its violations into single-line texts, the longer ones built from
// the shorter: ViolationText ends with LimitsText, and RuleCountText takes its time from
// TimeOfDay. A change to a short text therefore shows in the long ones too. TimeOfDay cuts by
// position, so it depends on the fixed layout of Iso8601.
std::string TimeOfDay(const WallTime& t)
{
    // "2026-12-19T04:05:06.789+01:00": the hours to the milliseconds.
    return Iso8601(t).substr(11, 12);
}

std::string LimitsText(const std::optional<ControlLimits>& limits)
{
    if (!limits)
        return kNoValue;
    return "centre " + FixedText(limits->centre, 3) + ", UCL " + FixedText(limits->ucl(), 3) + ", LCL " +
           FixedText(limits->lcl(), 3) + ", MR̄ " + FixedText(limits->mrBar, 3) + ", MR UCL " + FixedText(limits->mrUcl(), 3);
}

std::string BaselineText(const ControlChart& chart)
{
    const ControlChartSettings& s = chart.settings();
    // Tested before limits(), which fixed limits fill as well; in the other order the text would
    // name a baseline that was not taken.
    if (s.fixed)
        return "Limits fixed";
    if (chart.limits())
        return "Limits from the first " + std::to_string(s.baselineSize) + " values";
    // Reached only while the baseline fills, so the first number stays below the second.
    return "Baseline: " + std::to_string(chart.baselineTaken()) + " of " + std::to_string(s.baselineSize) + " values";
}

std::string RuleCountText(RunRule rule, const ControlChart::RuleCount& count)
{
    const std::string name = "Rule " + std::to_string(RuleNumber(rule)) + ": ";
    if (count.times == 0 || !count.last)
        return name + "none";
    return name + std::to_string(count.times) + (count.times == 1 ? " time" : " times") + ", last " +
           TimeOfDay(*count.last);
}

std::string ViolationText(const Violation& v, TimeShown time)
{
    const WallTime& at = v.completedBy.time;
    // The limits are those stored in the violation, so the line does not change when the chart is
    // later given others.
    return "Rule " + std::to_string(RuleNumber(v.rule)) + " (" + std::string(RuleName(v.rule)) + ") at seq " +
           std::to_string(v.completedBy.seq) + ", " + (time == TimeShown::TimeOfDay ? TimeOfDay(at) : Iso8601(at)) +
           ": Mvalue " + FixedText(v.completedBy.value, 0) + "; " + LimitsText(v.limits);
}

}  // namespace tarnov
