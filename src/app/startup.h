// Start-up and shutdown of the program.
#pragma once

#include "app/port_ring.h"

namespace tarnov {

struct Program;

// Wires the panels, sets the start values, runs the port set-up on port 1 and
// shows PANEL: everything before the event loop.
void StartProgram(Program& p);

// The whole run: ports, panels, start-up, the event loop until PANEL is
// closed, then the port closed. Returns the process's exit code.
int RunProgram(const PortChoice& ports);

}  // namespace tarnov
