// SPDX-License-Identifier: GPL-3.0-or-later
// A TCP server on 127.0.0.1 that takes no connection: it listens with room
// for one connection waiting, never accepts, and holds that room filled
// itself. The system then drops every further handshake, so a connect to it
// hangs, as one to a device server switched off does, until the client gives
// up. Linux only: it reads the listen queue through TCP_INFO.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarnov::testing {

class FullBacklogServer {
public:
    FullBacklogServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), size) != 0)
            throw std::runtime_error("cannot fill the listen queue");
        WaitUntilQueueFull();
    }
    ~FullBacklogServer()
    {
        ::close(filler_);
        ::close(listener_);
    }
    FullBacklogServer(const FullBacklogServer&) = delete;
    FullBacklogServer& operator=(const FullBacklogServer&) = delete;

    std::string device() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

private:
    // The filler's handshake ends on the server's side a moment after its
    // connect returns; only then is the queue full.
    void WaitUntilQueueFull() const
    {
        for (int tries = 0; tries < 5000; ++tries) {
            tcp_info info{};
            socklen_t size = sizeof info;
            if (::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked >= 1)
                return;  // a listening socket counts its queue here
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw std::runtime_error("the listen queue never filled");
    }

    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

}  // namespace tarnov::testing
