// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the firmware text (command 7) at the end of the port set-up.
#pragma once

#include <cstdint>

#include "link/link_state.h"

namespace tarnov {

// Takes the receive callback off the port, asks for the firmware text and
// waits up to TIMEOUT for its 72 bytes without processing any event. Exactly
// 72 bytes put the text into szStatus; the callback is installed again and
// both queues flushed. Returns the bytes that were waiting when the wait
// ended (below 72 after a time-out).
int GetVERSIONInfo(LinkState& link, std::uint16_t pcbtype);

}  // namespace tarnov
