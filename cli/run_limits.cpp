// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_limits.h"

#include <charconv>

namespace tarnov::cli {

OptionSpec CountOption()
{
    OptionSpec option = ValueOption("count", "N");
    option.count = true;
    return option;
}

OptionSpec DurationOption()
{
    OptionSpec option = ValueOption("duration", "S");
    option.seconds = true;
    return option;
}

// The parser has checked the values. from_chars, as the C++ library's stod
// would read "0.5" by the locale Qt sets up.
RunLimits LimitsOf(const Arguments& args, const std::string& defaultCount)
{
    RunLimits limits;
    const std::string count = args.value("count", defaultCount);
    const std::string seconds = args.value("duration", "0");
    std::from_chars(count.data(), count.data() + count.size(), limits.count);
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), limits.seconds);
    return limits;
}

}  // namespace tarnov::cli
