// SPDX-License-Identifier: GPL-3.0-or-later
// Event processing for the waits and live loops. A loop that would poll
// "process events, look at the flags" calls WaitForSystemEvents instead: the
// process sleeps until serial data, a user action, a timer or the deadline.
#pragma once

namespace tarnov::platform {

// Runs the events that are pending now and returns.
void ProcessSystemEvents();

// Sleeps until at least one event has arrived or Timer() reaches deadline,
// runs the pending events, returns. Never sleeps past the deadline; returns
// at once when the deadline has already passed.
void WaitForSystemEvents(double deadline);

}  // namespace tarnov::platform
