// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the video line in blocks of bare big-endian words (no frame).
// The receive callback must be off, so the answer stays in the input queue.
#pragma once

#include "link/link_state.h"
#include "model/sensor_description.h"

namespace tarnov {

// Asks for the 64 samples from start (flag 1 marks the last quarter) and
// sleeps in the event loop until 128 bytes wait or TIMEOUT passes. The words
// are taken in every case: after a time-out the rest comes from what the
// receive buffer held before. Returns 1.
int ReadData64(LinkState& link, int start, int flag, VideoSamples& adcbuf);

// The whole line of 256 samples at once (512 bytes). Returns 1.
int ReadData256(LinkState& link, VideoSamples& adcbuf);

}  // namespace tarnov
