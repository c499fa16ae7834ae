// SPDX-License-Identifier: GPL-3.0-or-later
// A day's recording replayed: 2.3 million rows (26.67 a second for 24 hours)
// written by the program's own writer, then read back by `tarnovctl stats`
// and by the GUI's load in slices of the event loop, with the time each
// takes and the resident memory before, at most during and after.
#pragma once

#include <vector>

#include "bench/report.h"

namespace tarnov::bench {

std::vector<Row> ReplayOfADay();

}  // namespace tarnov::bench
