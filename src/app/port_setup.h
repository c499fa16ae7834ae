// SPDX-License-Identifier: GPL-3.0-or-later
// The port set-up: open and configure the port, check the line and, when a
// sensor answers, read its hardware description, its parameter set (RAM)
// and its firmware text.
#pragma once

namespace tarnov {

struct Program;

// Whatever it finds is left on the status line; it never stops the program.
void InitRS232(Program& p, int port);

}  // namespace tarnov
