// SPDX-License-Identifier: GPL-3.0-or-later
// A wait on one socket that another thread can cut short: the MQTT client's
// thread waits for its broker connection and is woken when there is
// something to publish. A pipe and poll() on POSIX, a loopback socket pair
// and WSAPoll() on Windows.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tarnov {

class SocketWait {
public:
    struct Readiness {
        bool readable = false;  // or closed, or failed: a read will tell
        bool writable = false;
    };

    SocketWait() = default;
    SocketWait(const SocketWait&) = delete;
    SocketWait& operator=(const SocketWait&) = delete;
    ~SocketWait();

    // False with the system's reason when the wake-up cannot be made.
    bool Open(std::string& error);

    // Any thread: ends the current or the next Wait at once.
    void Wake();

    // Waits up to timeout for socket (none when negative) to be readable, or
    // writable if asked, or for Wake(); drains the wake-ups.
    Readiness Wait(std::intptr_t socket, bool wantWrite, std::chrono::milliseconds timeout);

private:
    // A descriptor on POSIX, a SOCKET on Windows.
    std::intptr_t wakeRead_ = -1;
    std::intptr_t wakeWrite_ = -1;
};

}  // namespace tarnov
