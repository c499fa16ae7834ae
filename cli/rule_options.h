// SPDX-License-Identifier: GPL-3.0-or-later
// `measure --rules [--baseline N]`: the control chart's run rules over
// Mvalue, each violation a line on standard error, as the GUI's control
// chart judges them (src/model/control_chart).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/output.h"
#include "model/control_chart.h"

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
// complete and every violation.
class RuleWatch {
public:
    explicit RuleWatch(const ControlChartSettings& settings) : chart_(settings) {}

    void Take(const ChartSample& sample);

private:
    ControlChart chart_;
    RuleLines lines_{PrintErrorLine};
};

}  // namespace tarnov::cli
