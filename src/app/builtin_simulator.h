// The simulated sensor built into the program: a simulator on a pty of its
// own, started the first time its port is opened.
#pragma once

#include <memory>
#include <string>

#include "sim/pty_server.h"

namespace tarnov {

class BuiltInSimulator {
public:
    explicit BuiltInSimulator(sim::LineOptions line = {});
    ~BuiltInSimulator();

    // The pty's device path; starts the simulator on first use. "" when it
    // cannot start.
    std::string DevicePath();

    // The running server, or null before the first DevicePath().
    sim::PtyServer* server() { return server_.get(); }

private:
    sim::LineOptions line_;
    std::unique_ptr<sim::PtyServer> server_;
};

}  // namespace tarnov
