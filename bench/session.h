// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on its panels (offscreen), started on one device as
// port 1, and its live modes run for a given time as a user would: a click
// on BTNRun or BTNVideo, and BTNStop pressed when the time is up.
#pragma once

#include <memory>
#include <string>

#include "app/program.h"

class QAbstractButton;

namespace tarnov::bench {

// Wall and CPU seconds of one stretch of work.
struct Spent {
    double wall = 0.0;
    double cpu = 0.0;
    double cpuPerWall() const { return wall > 0.0 ? cpu / wall : 0.0; }
};

class Session {
public:
    // Builds the Program and starts it (port set-up and start-up exchanges)
    // until PANEL is shown on the screen.
    explicit Session(const std::string& device);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Program& program() { return *program_; }

    // From building the Program to PANEL exposed, and its three stretches.
    struct Launch {
        double build = 0.0;    // the Program and its panels built
        double startUp = 0.0;  // port set-up and start-up exchanges, PANEL shown
        double expose = 0.0;   // PANEL exposed, its first paint included
        double total() const { return build + startUp + expose; }
    };
    const Launch& launch() const { return launch_; }

    // Runs the mode until BTNStop is pressed after seconds (0: never, so
    // only the sensor's silence ends it).
    Spent Run(double seconds);
    Spent Video(double seconds);

private:
    Spent LiveFor(QAbstractButton* start, double seconds);

    std::unique_ptr<Program> program_;
    Launch launch_;
};

}  // namespace tarnov::bench
