// SPDX-License-Identifier: GPL-3.0-or-later
// A name for a port that stays the same from run to run, so that what is
// named after the port (a default sensor id) names the same sensor
// tomorrow.
#pragma once

#include <string>

namespace tarnov::platform {

// For the port at path: a link's own name when path is a link (a by-id
// link, one made by device rules), else the adapter's serial number, else
// the name of a by-id link to the device, else path itself; "pty" for a
// pseudo-terminal with none of these, as the system numbers ptys anew each
// time. A network address (tcp://…) is path itself.
std::string LastingPortName(const std::string& path);

}  // namespace tarnov::platform
