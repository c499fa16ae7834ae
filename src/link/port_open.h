// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and configuring the sensor's port: 19200 baud 8N1, no handshake,
// the receive callback installed.
#pragma once

#include <string>

#include "link/link_state.h"

namespace tarnov {

// The status text for a negative result of opening a port.
std::string OpenErrorMessage(int code);

// Makes port the port in use, opens it and installs the receive callback.
// On failure szStatus holds the message for the code, and the code
// (negative) is returned; 0 on success.
int OpenLinkPort(LinkState& link, int port);

}  // namespace tarnov
