// SPDX-License-Identifier: GPL-3.0-or-later
// What the quality statistics window costs run mode: the program's CPU a
// measurement with the window open and without, on the instant line, as a
// share of the run-mode cycle; and the paced run-mode rate with it open.
#pragma once

#include <vector>

#include "bench/report.h"

namespace tarnov::bench {

// Rows for the instant line: the cost a measurement, the statistics' own
// work a measurement, and the window's repaints.
std::vector<Row> InstantRunWithStatistics(double seconds, double warmUp);

// On the paced line, with the window open and closed: the run-mode rate
// against the line's limit, the CPU a measurement and the CPU while running.
std::vector<Row> PacedRunWithStatistics(double seconds, double warmUp, double lineLimit, double share,
                                        double runningCpu);

}  // namespace tarnov::bench
