// SPDX-License-Identifier: GPL-3.0-or-later
// Pure rules about serial ports: which number each enumerated port gets,
// and whether two sightings of a port are the same adapter.
#pragma once

#include <string>
#include <vector>

namespace tarnov::platform {

// What the system tells of one serial port.
struct PortFacts {
    std::string portName;        // COM3, ttyUSB0
    std::string systemLocation;  // \\.\COM3, /dev/ttyUSB0, or a pty's or link's path
    std::string description;
    std::string manufacturer;
    std::string serialNumber;    // "" when the adapter has none (built-in ports, ptys)
};

// The numbers of ports, in the order given. On Windows port COMn is number
// n, as users know their ports; elsewhere the ports are counted from
// firstNumber on. Numbers below firstNumber are taken already (a device
// given on the command line is port 1): a COM number among them, and a name
// that is not COMn, take the next numbers after the highest in use.
std::vector<int> NumberPorts(const std::vector<std::string>& portNames, bool isWindows, int firstNumber = 1);

// Whether two sightings are one adapter: the same serial number when both
// have one, else the same system location.
bool SameAdapter(const PortFacts& a, const PortFacts& b);

}  // namespace tarnov::platform
