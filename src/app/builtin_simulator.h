// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated sensor built into the program: a simulator on a pty of its
// own (on a loopback TCP port where there are no ptys, or when asked for),
// started the first time its port is opened, and only then.
#pragma once

#include <memory>
#include <string>

#include "sim/pty_server.h"

namespace tarnov {

// Paced and half-duplex as a real sensor is: a request that comes while it
// answers is dropped, and the user sees the time-out a real sensor gives.
inline sim::LineOptions SensorLikeLine()
{
    sim::LineOptions line;
    line.halfDuplex = true;
    return line;
}

// The sensor it simulates: the simulator's default one, which shows the
// calibration objects while a calibration runs.
sim::SensorConfig BuiltInSensorConfig();

class BuiltInSimulator {
public:
    explicit BuiltInSimulator(sim::LineOptions line = SensorLikeLine());
    ~BuiltInSimulator();

    // The pty's device path (or tcp://127.0.0.1:PORT); starts the simulator
    // on first use. "" when it cannot start.
    std::string DevicePath();

    // The pty's device path while it runs, "" before; starts nothing.
    std::string RunningDevicePath() const;

    // The running server, or null before the first DevicePath().
    sim::PtyServer* server() { return server_.get(); }

private:
    sim::LineOptions line_;
    std::unique_ptr<sim::PtyServer> server_;
};

}  // namespace tarnov
