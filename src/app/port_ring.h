// SPDX-License-Identifier: GPL-3.0-or-later
// Which device each port number stands for, and the port ring DropDCom.
#pragma once

#include <string>

class QComboBox;

namespace tarnov {

namespace platform {
class RefreshingRing;
}

class BuiltInSimulator;

// The built-in simulated sensor's number when it is not port 1: far above
// any serial port, so it is only ever opened when the user picks it.
inline constexpr int kSimulatorPortNumber = 10000;

struct PortChoice {
    bool simulate = false;  // the built-in simulated sensor is port 1
    std::string device;     // this device is port 1
};

// Fills the port directory: port 1 as chosen (or the first serial port),
// then the serial ports of this machine, and the built-in simulated sensor.
void SetUpPortDirectory(const PortChoice& choice, BuiltInSimulator& simulator);

// One item a port, "number: label", valued by the port number, its tooltip
// the device and what the system tells of it; current selected.
void FillPortRing(QComboBox* ring, int current);

// The ring reads the ports again each time its list opens, and takes a
// device path typed into it (Enter) as a port of its own, which it then
// picks as the user would; Enter on the item shown picks that one again.
void MakePortRingLive(platform::RefreshingRing* ring);

}  // namespace tarnov
