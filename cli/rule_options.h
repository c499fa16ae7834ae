// SPDX-License-Identifier: GPL-3.0-or-later
// `measure --rules [--baseline N]`: the control chart's run rules over
// Mvalue, each violation a line on standard error, as the GUI's control
// chart judges them (src/model/control_chart).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "model/control_chart.h"

namespace tarnov::cli {

std::vector<OptionSpec> RuleOptions();
extern const char* const kRuleHelp;

// The chart's settings, or none without --rules; refusal says why the
// options do not fit (--baseline below 2, or without --rules).
std::optional<ControlChartSettings> RuleSettingsOf(const Arguments& args, std::string& refusal);

// Judges each measurement and says on standard error when the baseline is
// complete and every violation.
class RuleWatch {
public:
    explicit RuleWatch(const ControlChartSettings& settings) : chart_(settings) {}

    void Take(const ChartSample& sample);

private:
    ControlChart chart_;
    bool limitsSaid_ = false;
};

}  // namespace tarnov::cli
