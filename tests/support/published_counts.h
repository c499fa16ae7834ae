// SPDX-License-Identifier: GPL-3.0-or-later
// Test and bench helper: what tarnovctl measure --mqtt says it published, read
// from its standard error.
#pragma once

#include <regex>
#include <string>

namespace tarnov::testing {

// The numbers of "mqtt: published N, delivered N, dropped N, undelivered N";
// -1 each when there is no such line.
struct PublishedCounts {
    std::int64_t published = -1, delivered = -1, dropped = -1, undelivered = -1;
};

inline PublishedCounts CountsIn(const std::string& err)
{
    const std::regex summary(R"(mqtt: published (\d+), delivered (\d+), dropped (\d+), undelivered (\d+))");
    std::smatch m;
    if (!std::regex_search(err, m, summary))
        return {};
    return {std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])};
}

}  // namespace tarnov::testing
