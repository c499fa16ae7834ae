// SPDX-License-Identifier: GPL-3.0-or-later
// A minute of run mode on the paced half-duplex line with an action pressed
// every second (GET, SEND, teach, reset and a calibration start, in turn):
// every action goes between two measurements, so the simulator counts no
// request that met a reply still due, and no wait gives up.
#pragma once

#include <vector>

#include "bench/report.h"

namespace tarnov::bench {

std::vector<Row> LineSharingSoak();

}  // namespace tarnov::bench
