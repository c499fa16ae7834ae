// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/socket_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnov {

// Waits with poll() on a socket and a pipe's read end together; Wake writes a byte to the other
// end. The byte stays until a Wait drains it, so a wake-up between two waits is kept. Open comes
// before both.
SocketWait::~SocketWait()
{
    for (const std::intptr_t fd : {wakeRead_, wakeWrite_})
        if (fd >= 0)
            ::close(static_cast<int>(fd));
}

bool SocketWait::Open(std::string& error)
{
    int ends[2];
    // Without O_NONBLOCK the draining read in Wait would block once the pipe is empty, and Wake on
    // a full one.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::string("no pipe to wake the publisher: ") + std::strerror(errno);
        return false;
    }
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    return true;
}

void SocketWait::Wake()
{
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(static_cast<int>(wakeWrite_), &byte, 1);  // a full pipe is awake already
}

SocketWait::Readiness SocketWait::Wait(std::intptr_t socket, bool wantWrite, std::chrono::milliseconds timeout)
{
    pollfd fds[2] = {{static_cast<int>(wakeRead_), POLLIN, 0}, {static_cast<int>(socket), POLLIN, 0}};
    if (wantWrite)
        fds[1].events |= POLLOUT;
    ::poll(fds, socket >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    // Many wake-ups end one Wait: 100 bytes go in reads of 64 and 36, and the next read fails.
    char drained[64];
    while (::read(static_cast<int>(wakeRead_), drained, sizeof drained) > 0) {
    }
    if (socket < 0)
        return {};
    return {(fds[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0, (fds[1].revents & POLLOUT) != 0};
}

}  // namespace tarnov
