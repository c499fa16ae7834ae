// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rule_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "cli/output.h"
#include "model/control_chart_text.h"
#include "publish/alarm_message.h"

namespace tarnov::cli {

// Turns the rule options into chart settings and reports what the chart finds, as printed lines
// and, when a publisher is attached, as MQTT messages. RuleWatch passes each sample to the chart,
// lets RuleLines print the outcome, then publishes the alarms and any change of state.
const char* const kRuleHelp =
    "  --rules             judge Mvalue by the control chart's run rules: limits\n"
    "                      from a baseline (centre = mean, UCL/LCL = mean ± 2.66·MR̄),\n"
    "                      then each violation as a line on standard error: rule,\n"
    "                      seq (the CSV line), time, Mvalue and the limits; with\n"
    "                      --mqtt each is also published on PREFIX/ID/alarm and\n"
    "                      the rule open (or \"in control\") on PREFIX/ID/state\n";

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
    std::int64_t size = 0;  // long is 32 bits on Windows
    std::from_chars(value.data(), value.data() + value.size(), size);  // the parser checked it
    // Also catches 0 and 1, which pass as counts but leave no pair of neighbouring values to take
    // a range from.
    if (size < ControlChart::kSmallestBaseline) {
        refusal = "--baseline must be at least 2: the limits need a moving range";
        return false;
    }
    // The cap keeps the cast within int: 5,000,000,000 fits the 64-bit size but becomes 1,000,000
    // here.
    settings.baselineSize = static_cast<int>(std::min<std::int64_t>(size, 1'000'000));
    return true;
}

std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal)
{
    // Nothing is returned both when rules weren't asked for and when the options are wrong. The
    // caller tells them apart by refusal, which must be empty on entry because it is not cleared
    // here.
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

void RuleWatch::PublishTo(MqttPublisher& publisher)
{
    publisher_ = &publisher;
    // Sends the present state at once, so subscribers needn't wait for a change, and remembers it
    // for Take to compare with.
    told_ = chart_.openRule();
    publisher_->SetState(StateMessage(told_));
}

void RuleWatch::Take(const ChartSample& sample)
{
    const std::vector<Violation> broken = chart_.Take(sample);
    lines_.Tell(chart_, broken);
    // Printing is already done at this point; without a publisher there is nothing more to do.
    if (!publisher_)
        return;
    for (const Violation& v : broken)
        publisher_->PublishAlarm(AlarmMessage(v));
    // The state is sent only when the open rule differs from the last one sent, and after the
    // alarms of the same sample. Ten samples under the same open rule send no further state.
    if (chart_.openRule() != told_) {
        told_ = chart_.openRule();
        publisher_->SetState(StateMessage(told_));
    }
}

void RuleLines::Tell(const ControlChart& chart, const std::vector<Violation>& violations)
{
    for (const Violation& v : violations)
        print_(ViolationText(v, TimeShown::Iso8601));
    // The limits are printed once, at the first call that finds them set, and after any violations
    // of that call.
    if (!limitsSaid_ && chart.limits()) {
        limitsSaid_ = true;
        print_(BaselineText(chart) + ": " + LimitsText(chart.limits()));
    }
}

}  // namespace tarnov::cli
