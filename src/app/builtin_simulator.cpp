// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/builtin_simulator.h"

#include <QDebug>

namespace tarnov {

// Creates the simulator's server on the first DevicePath() and hands out its path from then on;
// the server is stored only once Start() has succeeded, so after a failed start the next call
// tries again with a new one.
sim::SensorConfig BuiltInSensorConfig()
{
    sim::SensorConfig config;
    config.calibrationObjects = true;  // a new user's first calibration works with the start sizes
    return config;
}

BuiltInSimulator::BuiltInSimulator(sim::LineOptions line) : line_(line) {}

BuiltInSimulator::~BuiltInSimulator() = default;

namespace {

std::unique_ptr<sim::PtyServer> Started(const sim::LineOptions& line, std::string& error)
{
    auto server = std::make_unique<sim::PtyServer>(sim::SensorModel{BuiltInSensorConfig()}, line);
    if (!server->Start(&error))
        return nullptr;
    return server;
}

}  // namespace

// Where the system has no ptys the same simulator serves on a loopback TCP
// port: the program's line is the same either way.
std::string BuiltInSimulator::DevicePath()
{
    if (!server_) {
        std::string error;
        server_ = Started(line_, error);
        if (!server_ && line_.transport == sim::Transport::Pty) {
            sim::LineOptions overTcp = line_;
            overTcp.transport = sim::Transport::Tcp;
            std::string tcpError;
            server_ = Started(overTcp, tcpError);
            error += "; over TCP: " + tcpError;
        }
        if (!server_) {
            qWarning("Built-in simulated sensor: %s", error.c_str());
            return {};
        }
    }
    return server_->DevicePath();
}

std::string BuiltInSimulator::RunningDevicePath() const
{
    return server_ ? server_->DevicePath() : std::string();
}

}  // namespace tarnov
