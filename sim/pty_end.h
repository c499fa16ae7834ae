// SPDX-License-Identifier: GPL-3.0-or-later
// The far end of a pseudo-terminal, where a sensor would be: a master opened,
// granted and unlocked. The program opens device() as its serial port; what
// is written to fd() arrives there, and nothing answers unless somebody
// writes. Tests and benchmarks use it as a sensor that is not there.
#pragma once

#include <string>

namespace tarnov::sim {

class PtyEnd {
public:
    PtyEnd();  // throws std::runtime_error when no pty can be had
    ~PtyEnd();
    PtyEnd(const PtyEnd&) = delete;
    PtyEnd& operator=(const PtyEnd&) = delete;

    const std::string& device() const { return device_; }
    int fd() const { return master_; }

    // Closes the master now: the program's side of the pty hangs up.
    void close();

private:
    int master_ = -1;
    std::string device_;
};

}  // namespace tarnov::sim
