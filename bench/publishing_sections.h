// SPDX-License-Identifier: GPL-3.0-or-later
// What publishing to an MQTT broker costs `tarnovctl measure` on the paced
// line: the same run without and with --mqtt, the CSV written to a file both
// times, against a Mosquitto broker of the bench's own on loopback.
#pragma once

#include <vector>

#include "bench/report.h"

namespace tarnov::bench {

// Rows: the rate with publishing on and off against the line's limit, what
// the broker took, and the publisher's CPU a message.
std::vector<Row> PacedRunWithPublishing(double seconds, double lineLimit, double share);

}  // namespace tarnov::bench
