// SPDX-License-Identifier: GPL-3.0-or-later
// What the process uses: CPU time and resident memory.
#pragma once

namespace tarnov::bench {

// CPU seconds of every thread of this process.
double ProcessCpuSeconds();

// Resident memory now, and the most it has been, in MB (10^6 bytes).
double ResidentMegabytes();
double PeakResidentMegabytes();

}  // namespace tarnov::bench
