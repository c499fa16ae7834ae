// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/open_rule.h"

namespace tarnov {

void OpenRule::Take(const std::vector<Violation>& broken)
{
    if (!broken.empty()) {
        open_ = broken.back().rule;  // they come, and are published, by rule number
        calm_ = 0;
        return;
    }
    if (open_ && ++calm_ >= kCalmToClose)
        Reset();
}

void OpenRule::Reset()
{
    open_.reset();
    calm_ = 0;
}

}  // namespace tarnov
