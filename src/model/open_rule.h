// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the process is in control, as the plant is told: the rule open is
// that of the newest alarm (of several at once, the last published, which
// is the highest number), so that a reader who follows the alarms and the
// state always sees the same rule as the state says. It closes
// once the process has run a baseline's worth of measurements (25) without
// breaking any rule, or at a Reset: one good point after a trend is no sign
// of control; a run as long as the limits were drawn from is. Pure.
#pragma once

#include <optional>
#include <vector>

#include "model/run_rules.h"

namespace tarnov {

class OpenRule {
public:
    static constexpr int kCalmToClose = 25;

    // After each measurement judged: the violations it completed (none is a calm one).
    void Take(const std::vector<Violation>& broken);
    void Reset();

    // The rule open; none while in control.
    std::optional<RunRule> open() const { return open_; }

private:
    std::optional<RunRule> open_;
    int calm_ = 0;  // measurements since the last violation
};

}  // namespace tarnov
