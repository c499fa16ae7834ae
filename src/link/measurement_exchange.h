// SPDX-License-Identifier: GPL-3.0-or-later
// One measurement exchange on its own, for callers outside the live modes
// (the command-line tool): a request with command 8 and the reply awaited.
#pragma once

#include "link/link_state.h"

namespace tarnov {

// Asks for one measurement, the request carrying `request` (the parameter
// set, as run mode sends it). True with the reply's words in pp; false after
// the time-out, with "Timeout RS232-Line!" (or why the port was lost) in
// szStatus, not shown.
bool RequestOneMeasurement(LinkState& link, const Packet& request);

}  // namespace tarnov
