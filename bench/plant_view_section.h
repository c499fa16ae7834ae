// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Plant view under a plant's load: 50 sensors publishing 26
// measurements a second each (tarnov-plant-publishers, processes of their
// own) to a Mosquitto broker of the bench's own, the window open in this
// process: its CPU, its repaints and how long each took, how late the event
// loop ran, every tile's count against what its publisher had delivered,
// and how soon a killed publisher's tile turned grey.
#pragma once

#include <vector>

#include "bench/report.h"

namespace tarnov::bench {

std::vector<Row> PlantViewUnderFiftyPublishers(double seconds);

}  // namespace tarnov::bench
