// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C (SIGINT) or SIGTERM ends a long command between two steps, with
// its summary; a second one ends it at once. A reader that went away (head)
// shows as EPIPE on the next write instead of a SIGPIPE that kills without
// the summary.
#pragma once

namespace tarnov::cli {

void StopOnSignals();
bool StopAsked();

}  // namespace tarnov::cli
