// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated sensor as a process of its own (tarnov-sensor-sim), so that
// the CPU time the bench measures is the program's alone.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace tarnov::bench {

class SensorProcess {
public:
    // Starts the simulator with these options and reads the pty path it
    // prints first; throws std::runtime_error when it does not come up.
    explicit SensorProcess(const QStringList& options = {});
    ~SensorProcess();
    SensorProcess(const SensorProcess&) = delete;
    SensorProcess& operator=(const SensorProcess&) = delete;

    const std::string& device() const { return device_; }

    // Ends the simulator and gives the overlaps it counted (its "overlaps: n"
    // line), or -1 when it printed none.
    int StopAndCountOverlaps();

private:
    void Stop();

    QProcess process_;
    std::string device_;
};

}  // namespace tarnov::bench
