// SPDX-License-Identifier: GPL-3.0-or-later
// After the sensor fell silent (a wait that gave up) or its port was lost,
// the display shows the sensor's last word, not the present: the readouts
// grey and without the band's colour, the graphs that show a measurement
// washed pale and marked, and their accessible texts say "stale". The next
// measurement shown makes all of it current again.
#pragma once

namespace tarnov {

struct DisplayContext;

void MarkStale(DisplayContext& d);

// A measurement is being shown: what MarkStale marked is current again
// (each readout as it takes its value).
void MarkCurrent(DisplayContext& d);

}  // namespace tarnov
