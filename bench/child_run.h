// SPDX-License-Identifier: GPL-3.0-or-later
// A program run to its end as a child of the bench, with its standard error
// kept in a file, and the CPU time it took, its own alone: so that a command
// line tool's cost is measured as its user would see it.
#pragma once

#include <string>
#include <vector>

namespace tarnov::bench {

struct ChildRun {
    int exitStatus = -1;  // -1: ended by a signal
    double cpu = 0.0;     // user and system seconds of the child
    double wall = 0.0;
    double peakResidentMegabytes = 0.0;  // the most the child held, in MB (10^6 bytes)
    std::string standardError;
};

// Runs program with arguments, standard output to /dev/null, standard error
// to errorFile, and waits for its end; throws std::runtime_error when it
// cannot be started.
ChildRun RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& errorFile);

}  // namespace tarnov::bench
