// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rule_options.h"

#include <charconv>

#include "cli/output.h"
#include "model/control_chart_text.h"

namespace tarnov::cli {

const char* const kRuleHelp =
    "  --rules             judge Mvalue by the control chart's run rules: limits\n"
    "                      from a baseline (centre = mean, UCL/LCL = mean ± 2.66·MR̄),\n"
    "                      then each violation as a line on standard error: rule,\n"
    "                      seq (the CSV line), time, Mvalue and the limits\n";

const char* const kBaselineHelp = "  --baseline N        values the limits come from (default 25, at least 2)\n";

OptionSpec BaselineOption()
{
    OptionSpec baseline = ValueOption("baseline", "N");
    baseline.count = true;
    return baseline;
}

std::vector<OptionSpec> RuleOptions()
{
    return {FlagOption("rules"), BaselineOption()};
}

bool TakeBaseline(const Arguments& args, ControlChartSettings& settings, std::string& refusal)
{
    if (!args.has("baseline"))
        return true;
    const std::string value = args.value("baseline");
    long size = 0;
    std::from_chars(value.data(), value.data() + value.size(), size);  // the parser checked it
    if (size < ControlChart::kSmallestBaseline) {
        refusal = "--baseline must be at least 2: the limits need a moving range";
        return false;
    }
    settings.baselineSize = static_cast<int>(std::min<long>(size, 1'000'000));
    return true;
}

std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal)
{
    if (!args.has("rules")) {
        if (args.has("baseline"))
            refusal = "--baseline needs --rules";
        return std::nullopt;
    }
    ControlChartSettings settings;
    if (!TakeBaseline(args, settings, refusal))
        return std::nullopt;
    return settings;
}

void RuleWatch::Take(const ChartSample& sample)
{
    lines_.Tell(chart_, chart_.Take(sample));
}

void RuleLines::Tell(const ControlChart& chart, const std::vector<Violation>& violations)
{
    for (const Violation& v : violations)
        print_(ViolationText(v, TimeShown::Iso8601));
    if (!limitsSaid_ && chart.limits()) {
        limitsSaid_ = true;
        print_(BaselineText(chart) + ": " + LimitsText(chart.limits()));
    }
}

}  // namespace tarnov::cli
