// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rule_options.h"

#include <charconv>

#include "cli/output.h"
#include "model/control_chart_text.h"
#include "publish/alarm_message.h"

namespace tarnov::cli {

const char* const kRuleHelp =
    "  --rules             judge Mvalue by the control chart's run rules: limits\n"
    "                      from a baseline (centre = mean, UCL/LCL = mean ± 2.66·MR̄),\n"
    "                      then each violation as a line on standard error: rule,\n"
    "                      seq (the CSV line), time, Mvalue and the limits; with\n"
    "                      --mqtt each is also published on PREFIX/ID/alarm and\n"
    "                      the rule open (or \"in control\") on PREFIX/ID/state\n"
    "  --baseline N        values the limits come from (default 25, at least 2)\n";

std::vector<OptionSpec> RuleOptions()
{
    OptionSpec baseline = ValueOption("baseline", "N");
    baseline.count = true;
    return {FlagOption("rules"), baseline};
}

std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal)
{
    if (!args.has("rules")) {
        if (args.has("baseline"))
            refusal = "--baseline needs --rules";
        return std::nullopt;
    }
    ControlChartSettings settings;
    if (args.has("baseline")) {
        const std::string value = args.value("baseline");
        long size = 0;
        std::from_chars(value.data(), value.data() + value.size(), size);  // the parser checked it
        if (size < ControlChart::kSmallestBaseline) {
            refusal = "--baseline must be at least 2: the limits need a moving range";
            return std::nullopt;
        }
        settings.baselineSize = static_cast<int>(std::min<long>(size, 1'000'000));
    }
    return settings;
}

void RuleWatch::PublishTo(MqttPublisher& publisher)
{
    publisher_ = &publisher;
    told_ = chart_.openRule();
    publisher_->SetState(StateMessage(told_));
}

void RuleWatch::Take(const ChartSample& sample)
{
    for (const Violation& v : chart_.Take(sample)) {
        PrintErrorLine(ViolationText(v, TimeShown::Iso8601));
        if (publisher_)
            publisher_->PublishAlarm(AlarmMessage(v));
    }
    if (publisher_ && chart_.openRule() != told_) {
        told_ = chart_.openRule();
        publisher_->SetState(StateMessage(told_));
    }
    if (!limitsSaid_ && chart_.limits()) {
        limitsSaid_ = true;
        PrintErrorLine(BaselineText(chart_) + ": " + LimitsText(chart_.limits()));
    }
}

}  // namespace tarnov::cli
