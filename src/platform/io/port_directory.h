// SPDX-License-Identifier: GPL-3.0-or-later
// Which device each port number stands for. The program fills it at start-up:
// a device given on the command line or the built-in simulated sensor first,
// then the serial ports of the system. The system's ports are read again
// whenever the user looks at the list, so an adapter plugged in later shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/io/port_numbering.h"

namespace tarnov::platform {

struct PortEntry {
    int number = 0;                       // 1 is the first port
    std::string label;                    // shown in the port ring
    std::function<std::string()> device;  // the device path now ("" while there is none); starts nothing
    bool systemPort = true;               // a serial port of this machine (or a device path)
    bool enumerated = false;              // found by enumeration; replaced when the ports are read again
    PortFacts facts;                      // what the system tells of it, where it tells anything
    // Set for a device this program serves itself (the built-in simulated
    // sensor): starts it when the port is opened and gives its path.
    std::function<std::string()> start = {};
};

// Devices the user types in are numbered from here on, above any port the
// system enumerates, so adding one never moves an enumerated port's number.
inline constexpr int kFirstTypedPortNumber = 1001;

void SetPortDirectory(std::vector<PortEntry> entries);
const std::vector<PortEntry>& PortDirectory();
const PortEntry* FindPort(int number);

// The serial ports of this machine, numbered from firstNumber on (on
// Windows COMn is n), skipping the devices in `exclude`.
std::vector<PortEntry> SystemSerialPorts(int firstNumber, const std::vector<std::string>& exclude = {});

// Replaces the enumerated entries by the ports there are now; the other
// entries keep their numbers, and the enumerated ones follow the highest of
// those below kFirstTypedPortNumber.
void RefreshSystemPorts();

// The number of the entry for a device path the user typed: an entry that
// already has that device, else a new one from kFirstTypedPortNumber on.
int AddTypedPort(const std::string& device);

// Whether path names, under any name or link, a device this program serves
// itself (an entry with start, once started): never a returning adapter,
// and never opened as another port than its own.
bool IsOwnDevice(const std::string& path);

// A folder whose links or devices count as serial ports too: ports that the
// system does not enumerate, such as the ptys of a network serial server or
// links made by device rules. Each is known by its path. "" (the default):
// none.
void SetDeviceLinkFolder(const std::string& folder);

}  // namespace tarnov::platform
