// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/builtin_simulator.h"

#include <QDebug>

namespace tarnov {

sim::SensorConfig BuiltInSensorConfig()
{
    sim::SensorConfig config;
    config.calibrationObjects = true;  // a new user's first calibration works with the start sizes
    return config;
}

BuiltInSimulator::BuiltInSimulator(sim::LineOptions line) : line_(line) {}

BuiltInSimulator::~BuiltInSimulator() = default;

std::string BuiltInSimulator::DevicePath()
{
    if (!server_) {
        auto server = std::make_unique<sim::PtyServer>(sim::SensorModel{BuiltInSensorConfig()}, line_);
        std::string error;
        if (!server->Start(&error)) {
            qWarning("Built-in simulated sensor: %s", error.c_str());
            return {};
        }
        server_ = std::move(server);
    }
    return server_->DevicePath();
}

std::string BuiltInSimulator::RunningDevicePath() const
{
    return server_ ? server_->DevicePath() : std::string();
}

}  // namespace tarnov
