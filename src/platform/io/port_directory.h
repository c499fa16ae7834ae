// SPDX-License-Identifier: GPL-3.0-or-later
// Which device each port number stands for. The program fills it at start-up:
// a device given on the command line or the built-in simulated sensor first,
// then the serial ports of the system.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarnov::platform {

struct PortEntry {
    int number = 0;                       // 1 is the first port
    std::string label;                    // shown in the port ring
    std::function<std::string()> device;  // the device path, resolved when the port is opened
    bool systemPort = true;               // an enumerated serial port of this machine
};

void SetPortDirectory(std::vector<PortEntry> entries);
const std::vector<PortEntry>& PortDirectory();
const PortEntry* FindPort(int number);

// The serial ports of this machine, numbered from firstNumber on, skipping
// the devices in `exclude`.
std::vector<PortEntry> SystemSerialPorts(int firstNumber, const std::vector<std::string>& exclude = {});

}  // namespace tarnov::platform
