// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/line_io.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tarnov::sim::line_io {
namespace {

using Clock = std::chrono::steady_clock;

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": Winsock error " + std::to_string(::WSAGetLastError());
    return false;
}

SOCKET Socket(Handle handle) { return static_cast<SOCKET>(handle); }

Handle ToHandle(SOCKET s) { return s == INVALID_SOCKET ? kNone : static_cast<Handle>(s); }

bool MakeNonBlocking(SOCKET s)
{
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

// Each small write leaves at once: Nagle's algorithm would hold one back
// until the peer acknowledged the last, which Windows delays by up to 200 ms.
void SendAtOnce(SOCKET s)
{
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool StartWinsock(std::string* error)
{
    // Started once for the process's life, as the MQTT client's wait does.
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) == 0)
        return true;
    return Fail(error, "WSAStartup");
}

SOCKET LoopbackListener(std::uint16_t port, sockaddr_in& address)
{
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s, 4) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Rounded up: a wait that ends before its deadline would only be made again at once.
INT TimeoutMs(std::optional<Clock::time_point> deadline)
{
    if (!deadline)
        return -1;
    const auto left = std::max(*deadline - Clock::now(), Clock::duration::zero());
    return static_cast<INT>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

bool OpenPty(Handle&, Handle&, std::string&, std::string* error)
{
    if (error)
        *error = "Windows has no pseudo-terminals";
    return false;
}

// Loopback only: the simulator is for this machine's programs.
bool OpenListener(std::uint16_t port, Handle& listener, std::string& devicePath, std::string* error)
{
    if (!StartWinsock(error))
        return false;
    sockaddr_in address{};
    const SOCKET s = LoopbackListener(port, address);
    if (s == INVALID_SOCKET)
        return Fail(error, "listen on 127.0.0.1:" + std::to_string(port));
    listener = ToHandle(s);
    if (!MakeNonBlocking(s))
        return Fail(error, "ioctlsocket");
    devicePath = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

// Windows has no pipe that WSAPoll waits on: a TCP connection to ourselves
// on the loopback interface stands in for it.
bool OpenWake(Handle& wakeRead, Handle& wakeWrite, std::string* error)
{
    if (!StartWinsock(error))
        return false;
    sockaddr_in address{};
    const SOCKET listener = LoopbackListener(0, address);
    if (listener == INVALID_SOCKET)
        return Fail(error, "wake-up listener");
    const SOCKET writer = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    wakeWrite = ToHandle(writer);
    const bool connected =
        writer != INVALID_SOCKET && ::connect(writer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const SOCKET reader = connected ? ::accept(listener, nullptr, nullptr) : INVALID_SOCKET;
    const bool ok = reader != INVALID_SOCKET || Fail(error, "wake-up connection");
    ::closesocket(listener);
    wakeRead = ToHandle(reader);
    if (!ok)
        return false;
    if (!MakeNonBlocking(reader) || !MakeNonBlocking(writer))
        return Fail(error, "ioctlsocket");
    SendAtOnce(writer);  // a wake-up rung soon after the last one
    return true;
}

Handle Accept(Handle listener)
{
    const SOCKET client = ::accept(Socket(listener), nullptr, nullptr);
    if (client == INVALID_SOCKET)
        return kNone;
    SendAtOnce(client);  // each chunk leaves at its time
    MakeNonBlocking(client);
    return ToHandle(client);
}

void Close(Handle& handle)
{
    if (handle != kNone)
        ::closesocket(Socket(handle));
    handle = kNone;
}

void Wake(Handle wakeWrite)
{
    const char byte = 1;
    ::send(Socket(wakeWrite), &byte, 1, 0);  // a full buffer is awake already
}

void DrainWake(Handle wakeRead)
{
    std::array<char, 64> drain{};
    while (::recv(Socket(wakeRead), drain.data(), static_cast<int>(drain.size()), 0) > 0) {
    }
}

// WSAPoll takes only valid sockets, so the ones present are listed.
Readiness Wait(Handle wakeRead, Handle line, bool wantOutput, Handle listener,
               std::optional<Clock::time_point> deadline)
{
    std::vector<WSAPOLLFD> fds{{Socket(wakeRead), POLLRDNORM, 0}};
    if (line != kNone)
        fds.push_back({Socket(line), static_cast<SHORT>(POLLRDNORM | (wantOutput ? POLLWRNORM : 0)), 0});
    if (listener != kNone)
        fds.push_back({Socket(listener), POLLRDNORM, 0});
    if (::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), TimeoutMs(deadline)) <= 0)
        return {};
    Readiness ready{.woken = fds[0].revents != 0};
    if (line != kNone) {
        const SHORT events = fds[1].revents;
        ready.input = (events & POLLRDNORM) != 0;
        ready.failed = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        ready.output = (events & POLLWRNORM) != 0;
    }
    if (listener != kNone)
        ready.incoming = fds.back().revents != 0;
    return ready;
}

long Read(Handle line, std::span<std::uint8_t> into)
{
    const int n = ::recv(Socket(line), reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
    if (n > 0)
        return n;
    return n < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

long Write(Handle line, bool, std::span<const std::uint8_t> bytes)
{
    const int n = ::send(Socket(line), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    if (n >= 0)
        return n;
    return ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

}  // namespace tarnov::sim::line_io
