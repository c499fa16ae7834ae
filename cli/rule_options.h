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
#include "model/control_chart.h"
#include "publish/mqtt_publisher.h"

namespace tarnov::cli {

std::vector<OptionSpec> RuleOptions();
extern const char* const kRuleHelp;

// The chart's settings, or none without --rules; refusal says why the
// options do not fit (--baseline below 2, or without --rules).
std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal);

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
    bool limitsSaid_ = false;
    MqttPublisher* publisher_ = nullptr;
    std::optional<RunRule> told_;  // the state the publisher has
};

}  // namespace tarnov::cli
