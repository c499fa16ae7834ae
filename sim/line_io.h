// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's line at the system's level: a pty or a loopback TCP
// listener and its client, a wake-up another thread can ring, and one wait
// on all of them. line_io_posix.cpp has ptys, pipes and ppoll; on Windows,
// line_io_windows.cpp has Winsock only (no ptys: TCP is the line there).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarnov::sim::line_io {

// A descriptor on POSIX, a SOCKET on Windows.
using Handle = std::intptr_t;
constexpr Handle kNone = -1;

// False with the system's reason in error (when given) on failure.
bool OpenPty(Handle& master, Handle& slave, std::string& devicePath, std::string* error);
bool OpenListener(std::uint16_t port, Handle& listener, std::string& devicePath, std::string* error);
bool OpenWake(Handle& wakeRead, Handle& wakeWrite, std::string* error);

// A client waiting on the listener, non-blocking and without Nagle's delay;
// kNone when there is none.
Handle Accept(Handle listener);
void Close(Handle& handle);  // and sets it to kNone

void Wake(Handle wakeWrite);
void DrainWake(Handle wakeRead);

struct Readiness {
    bool woken = false;
    bool input = false;
    bool failed = false;    // hung up or in error
    bool output = false;
    bool incoming = false;  // a client waits on the listener
};

// Blocks until one of them is ready or the deadline (none: no limit) has
// passed; a handle of kNone is left out. All false on a time-out.
Readiness Wait(Handle wakeRead, Handle line, bool wantOutput, Handle listener,
               std::optional<std::chrono::steady_clock::time_point> deadline);

// Bytes moved (> 0), 0 when the line would block, -1 when it failed or was
// closed. A socket that has gone raises no signal.
long Read(Handle line, std::span<std::uint8_t> into);
long Write(Handle line, bool socket, std::span<const std::uint8_t> bytes);

}  // namespace tarnov::sim::line_io
