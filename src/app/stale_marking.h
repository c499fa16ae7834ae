// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the link: once a wait gives up (a live mode's "Timeout
// RS232-Line!" among them) or the port is lost, what the panels show of the
// sensor is marked stale (display/staleness); the next measurement shown
// makes it current again.
#pragma once

namespace tarnov {

struct Program;

void InstallStaleMarking(Program& p);

}  // namespace tarnov
