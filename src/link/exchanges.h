// SPDX-License-Identifier: GPL-3.0-or-later
// The request/reply exchanges that move the parameter set and check the line.
#pragma once

#include "link/link_state.h"

namespace tarnov {

// Line check (command 5) carrying request; 1 when the reply's sync word is
// 0x00AA. Afterwards pp[0] holds the reply's sync word. Shows its outcome.
int CheckComLine(LinkState& link, const Packet& request);

// The sensor side of GET: asks target (RAM or EEPROM) for the parameter set,
// the request carrying `request`. True with the reply's words in pp; false
// after the time-out. szStatus holds the outcome; nothing is shown at the end.
bool RequestParameterSet(LinkState& link, int target, const Packet& request);

// SEND to RAM or EEPROM: writes words without waiting for an answer; shows
// "Line Ok!" when the whole frame was written.
void SendParameterSet(LinkState& link, int target, const Packet& words);

// Asks for the hardware description (command 10) with pp as it stands. True
// when a reply arrived (szReadBuf holds it); false with "Timeout-RS-232..."
// in szStatus, not shown.
bool RequestHardwareDescription(LinkState& link);

}  // namespace tarnov
