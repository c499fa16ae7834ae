// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/stale_marking.h"

#include "app/contexts.h"
#include "app/program.h"
#include "display/staleness.h"

namespace tarnov {

// Wraps the activity sink already on the link: a timed-out wait or failed port marks the display
// stale first, then the earlier sink, if set, gets every event.
void InstallStaleMarking(Program& p)
{
    p.link.activitySink = [&p, tell = p.link.activitySink](LinkEvent event, const std::string& text) {
        if (event == LinkEvent::TimedOut || event == LinkEvent::PortFailed) {
            DisplayContext display = DisplayOf(p);
            MarkStale(display);
        }
        if (tell)
            tell(event, text);
    };
}

}  // namespace tarnov
