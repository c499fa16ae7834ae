// SPDX-License-Identifier: GPL-3.0-or-later
// When a long command ends: --count N (how many) and --duration S (seconds),
// whichever comes first; 0 is no limit. Shared by `measure` and `watch`.
#pragma once

#include <cstdint>
#include <string>

#include "cli/arguments.h"

namespace tarnov::cli {

OptionSpec CountOption();
OptionSpec DurationOption();

struct RunLimits {
    std::int64_t count = 0;
    double seconds = 0.0;

    // Whether a run that has done done in elapsed seconds may go on.
    bool Allow(std::int64_t done, double elapsed) const
    {
        return (count == 0 || done < count) && (seconds <= 0.0 || elapsed < seconds);
    }
};

// The limits given; defaultCount when --count is not.
RunLimits LimitsOf(const Arguments& args, const std::string& defaultCount);

}  // namespace tarnov::cli
