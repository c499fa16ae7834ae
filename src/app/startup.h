// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown of the program.
#pragma once

#include "app/port_ring.h"

namespace tarnov {

struct Program;

// Whether start-up takes the port remembered from the last run.
enum class PortMemory {
    Ignore,         // port 1: a port given on the command line wins
    UseRemembered,  // the remembered port when it is there, else port 1
};

// Wires the panels, sets the start values and what is remembered, runs the
// port set-up and shows PANEL: everything before the event loop.
void StartProgram(Program& p, PortMemory memory = PortMemory::Ignore);

// What the run does once start-up is over.
enum class AfterStart {
    RunUntilClosed,      // the event loop, until PANEL is closed
    PrintStatusAndQuit,  // print the status line on stdout and end: a check of an installation
};

// The whole run: ports, panels, start-up, then as asked, then the port
// closed. Returns the process's exit code: after PrintStatusAndQuit 1 when
// the port could not be opened (or was lost during start-up), else 0.
int RunProgram(const PortChoice& ports, AfterStart after = AfterStart::RunUntilClosed);

}  // namespace tarnov
