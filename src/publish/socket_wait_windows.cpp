// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/socket_wait.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace tarnov {
namespace {

std::string SocketReason(const char* what)
{
    return std::string("no socket pair to wake the publisher (") + what + " failed, error " +
           std::to_string(::WSAGetLastError()) + ")";
}

void CloseSocket(std::intptr_t& s)
{
    if (s != -1)
        ::closesocket(static_cast<SOCKET>(s));
    s = -1;
}

}  // namespace

SocketWait::~SocketWait()
{
    CloseSocket(wakeRead_);
    CloseSocket(wakeWrite_);
}

// Windows has no pipe that WSAPoll waits on: a TCP connection to ourselves
// on the loopback interface stands in for it.
bool SocketWait::Open(std::string& error)
{
    // Winsock stays started for the process's life, as libmosquitto's own start does.
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        error = SocketReason("WSAStartup");
        return false;
    }
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    const bool listening = listener != INVALID_SOCKET &&
                           ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                           ::listen(listener, 1) == 0;
    const SOCKET writer = listening ? ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
    const bool connected =
        writer != INVALID_SOCKET && ::connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const SOCKET reader = connected ? ::accept(listener, nullptr, nullptr) : INVALID_SOCKET;
    if (reader == INVALID_SOCKET)
        error = SocketReason(!listening ? "listen" : !connected ? "connect" : "accept");
    if (listener != INVALID_SOCKET)
        ::closesocket(listener);
    wakeWrite_ = writer == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(writer);
    if (reader == INVALID_SOCKET) {
        CloseSocket(wakeWrite_);
        return false;
    }
    wakeRead_ = static_cast<std::intptr_t>(reader);
    u_long nonBlocking = 1;
    ::ioctlsocket(reader, FIONBIO, &nonBlocking);
    ::ioctlsocket(writer, FIONBIO, &nonBlocking);
    // Each wake-up leaves at once: Nagle's algorithm would hold one rung soon
    // after the last until that was acknowledged, which Windows delays by up to 200 ms.
    const BOOL on = TRUE;
    ::setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return true;
}

void SocketWait::Wake()
{
    const char byte = 0;
    ::send(static_cast<SOCKET>(wakeWrite_), &byte, 1, 0);  // a full buffer is awake already
}

SocketWait::Readiness SocketWait::Wait(std::intptr_t socket, bool wantWrite, std::chrono::milliseconds timeout)
{
    WSAPOLLFD fds[2] = {{static_cast<SOCKET>(wakeRead_), POLLRDNORM, 0}, {static_cast<SOCKET>(socket), POLLRDNORM, 0}};
    if (wantWrite)
        fds[1].events |= POLLWRNORM;
    ::WSAPoll(fds, socket >= 0 ? 2 : 1, static_cast<INT>(timeout.count()));
    char drained[64];
    while (::recv(static_cast<SOCKET>(wakeRead_), drained, sizeof drained, 0) > 0) {
    }
    if (socket < 0)
        return {};
    return {(fds[1].revents & (POLLRDNORM | POLLERR | POLLHUP)) != 0, (fds[1].revents & POLLWRNORM) != 0};
}

}  // namespace tarnov
