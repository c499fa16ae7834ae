// SPDX-License-Identifier: GPL-3.0-or-later
// `measure --rules [--baseline N]`: the control chart's run rules over
// Mvalue, each violation a line on standard error, as the GUI's control
// chart judges them (src/model/control_chart), and with --mqtt an alarm to
// the broker and the process's state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/output.h"
#include "model/control_chart.h"
#include "publish/mqtt_publisher.h"

namespace tarnov::cli {

std::vector<OptionSpec> RuleOptions();
OptionSpec BaselineOption();
extern const char* const kRuleHelp;
extern const char* const kBaselineHelp;

// --baseline N into settings, where it is given; false with the refusal when
// N is below 2.
bool TakeBaseline(const Arguments& args, ControlChartSettings& settings, std::string& refusal);

// The chart's settings, or none without --rules; refusal says why the
// options do not fit (--baseline below 2, or without --rules).
std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal);

// The lines of a chart's newest measurement through print: each violation
// it completed, then, once, the limits when its baseline is complete.
class RuleLines {
public:
    using Print = void (*)(const std::string&);
    explicit RuleLines(Print print) : print_(print) {}

    void Tell(const ControlChart& chart, const std::vector<Violation>& violations);

private:
    Print print_;
    bool limitsSaid_ = false;
};

// Judges each measurement and says on standard error when the baseline is
// complete and every violation; to a publisher, if given one, every
// violation as an alarm and the state whenever it changes.
class RuleWatch {
public:
    explicit RuleWatch(const ControlChartSettings& settings) : chart_(settings) {}

    // From now on; the state "in control" first. The seq of a sample is
    // the publisher's of the same measurement.
    void PublishTo(MqttPublisher& publisher);

    void Take(const ChartSample& sample);

private:
    ControlChart chart_;
    RuleLines lines_{PrintErrorLine};
    MqttPublisher* publisher_ = nullptr;
    std::optional<RunRule> told_;  // the state the publisher has
};

}  // namespace tarnov::cli
