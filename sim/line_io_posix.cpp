// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/line_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarnov::sim::line_io {
namespace {

using Clock = std::chrono::steady_clock;

// Carries the simulator's line on POSIX calls. The Open functions make descriptors, Wait sleeps
// until one of them needs attention, and Read, Write, Accept and DrainWake then do the work
// without blocking. No state is kept here: the handles belong to the caller, who gives them back
// through Close. An Open function stores each descriptor in the caller's handle as soon as it
// exists, so after a failure half-way the caller must still close what is not kNone.
bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// O_NONBLOCK is added to the status flags already set, hence the F_GETFL first. Close-on-exec is a
// descriptor flag and needs a call of its own.
bool MakeNonBlockingCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0
           && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

int Fd(Handle handle) { return static_cast<int>(handle); }

// A deadline already passed gives zero, because ppoll refuses a negative time. 1.5 s becomes 1 s
// and 500'000'000 ns.
timespec ToTimespec(Clock::duration d)
{
    using std::chrono::nanoseconds;
    const auto ns = std::chrono::duration_cast<nanoseconds>(std::max(d, Clock::duration::zero()));
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000),
                    static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

bool OpenPty(Handle& master, Handle& slave, std::string& devicePath, std::string* error)
{
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0)
        return Fail(error, "posix_openpt");
    master = m;
    // The slave cannot be opened before unlockpt, so these calls must come before the open below.
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0)
        return Fail(error, "grantpt/unlockpt");
    std::array<char, 128> name{};
    if (::ptsname_r(m, name.data(), name.size()) != 0)
        return Fail(error, "ptsname_r");
    devicePath = name.data();

    // Our own slave descriptor keeps the pty alive while the program closes
    // and reopens the port; raw, so the line discipline neither echoes nor
    // translates the binary frames.
    const int s = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0)
        return Fail(error, "open pty slave");
    slave = s;
    termios raw{};
    if (::tcgetattr(s, &raw) != 0)
        return Fail(error, "tcgetattr");
    ::cfmakeraw(&raw);
    if (::tcsetattr(s, TCSANOW, &raw) != 0)
        return Fail(error, "tcsetattr");
    // posix_openpt was given neither flag, so the master gets both here; the slave took
    // close-on-exec when it was opened and stays blocking.
    if (!MakeNonBlockingCloseOnExec(m))
        return Fail(error, "fcntl");
    return true;
}

// Loopback only: the simulator is for this machine's programs.
bool OpenListener(std::uint16_t port, Handle& listener, std::string& devicePath, std::string* error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(error, "socket");
    listener = fd;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);  // a restart takes its port again at once
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Fail(error, "bind 127.0.0.1:" + std::to_string(port));
    if (::listen(fd, 4) != 0)
        return Fail(error, "listen");
    socklen_t length = sizeof address;
    // With port 0 the system picks a free port at bind; only this call tells which, and devicePath
    // must name the real one.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Fail(error, "getsockname");
    devicePath = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

bool OpenWake(Handle& wakeRead, Handle& wakeWrite, std::string* error)
{
    std::array<int, 2> wake{};
    if (::pipe(wake.data()) != 0)
        return Fail(error, "pipe");
    wakeRead = wake[0];
    wakeWrite = wake[1];
    // Both ends must not block: DrainWake reads until the pipe is empty and would hang there, and
    // Wake would hang on a full pipe.
    if (!MakeNonBlockingCloseOnExec(wake[0]) || !MakeNonBlockingCloseOnExec(wake[1]))
        return Fail(error, "fcntl");
    return true;
}

Handle Accept(Handle listener)
{
    const int client = ::accept4(Fd(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Every failure counts as no client, also one that hung up before it was accepted.
    if (client < 0)
        return kNone;
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // each chunk leaves at its time
    return client;
}

void Close(Handle& handle)
{
    if (handle != kNone)
        ::close(Fd(handle));
    handle = kNone;
}

void Wake(Handle wakeWrite)
{
    const std::uint8_t wake = 1;
    // The result may be ignored: a write fails on a full pipe, but the bytes already in it keep
    // the reading end ready.
    [[maybe_unused]] const ssize_t written = ::write(Fd(wakeWrite), &wake, 1);
}

void DrainWake(Handle wakeRead)
{
    std::array<std::uint8_t, 64> drain{};
    // Takes all bytes at once, so several rings before one drain count as a single wake-up.
    while (::read(Fd(wakeRead), drain.data(), drain.size()) > 0) {
    }
}

Readiness Wait(Handle wakeRead, Handle line, bool wantOutput, Handle listener,
               std::optional<Clock::time_point> deadline)
{
    std::array<pollfd, 3> fds{{
        {Fd(wakeRead), POLLIN, 0},
        {Fd(line), static_cast<short>(POLLIN | (wantOutput ? POLLOUT : 0)), 0},
        {Fd(listener), POLLIN, 0},  // a negative descriptor is left out
    }};
    timespec timeout{};
    if (deadline)
        timeout = ToTimespec(*deadline - Clock::now());
    if (::ppoll(fds.data(), fds.size(), deadline ? &timeout : nullptr, nullptr) <= 0)
        return {};  // time is up, or a signal came
    // The system reports hang-up and error unasked. Input and failed can both be true, when bytes
    // are left to read after a hang-up.
    const short events = fds[1].revents;
    return {.woken = fds[0].revents != 0,
            .input = (events & POLLIN) != 0,
            .failed = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0,
            .output = (events & POLLOUT) != 0,
            .incoming = fds[2].revents != 0};
}

long Read(Handle line, std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t n = ::read(Fd(line), into.data(), into.size());
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        // End of file (n is 0) gives -1, so that 0 means only "would block". An empty span would
        // also read 0 bytes and look like a closed line.
        return n < 0 && WouldBlock() ? 0 : -1;
    }
}

long Write(Handle line, bool socket, std::span<const std::uint8_t> bytes)
{
    for (;;) {
        // send works on sockets only, so a pty needs write. Either may take just part of the
        // bytes; the caller keeps the rest.
        const ssize_t n = socket ? ::send(Fd(line), bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                 : ::write(Fd(line), bytes.data(), bytes.size());
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return WouldBlock() ? 0 : -1;
    }
}

}  // namespace tarnov::sim::line_io
