// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the Qt event loop of a command-line program on SIGINT or SIGTERM.
#pragma once

#include <QCoreApplication>

namespace tarnov::sim {

// The handler only writes a byte to a pipe, which is safe in a signal
// handler; a socket notifier on the pipe calls quit() on the event loop.
// False (with errno set) when the pipe or the handlers cannot be set up.
bool QuitOnSignals(QCoreApplication& app);

}  // namespace tarnov::sim
