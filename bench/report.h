// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's output: Markdown tables, ready for the README, and a line on
// the machine they were measured on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnov::bench {

struct Row {
    std::string what;
    std::string figure;
    std::string goal;          // "" when the row has none
    std::optional<bool> met;   // unset when the row has no goal
};

void PrintTable(const std::vector<Row>& rows);

// CPU model and count, kernel, Qt version, build type.
std::string MachineLine();

// Fixed-point text with the given digits after the point.
std::string Fixed(double value, int decimals);

}  // namespace tarnov::bench
