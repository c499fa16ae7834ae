// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a peer of the test's own on a free loopback port, for what no
// real broker shows (one that answers garbage, one that speaks an older
// MQTT). A thread of its own takes each connection in turn and hands it to
// serve, until the peer goes.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "support/mosquitto_broker.h"

namespace tarnov::testing {

class LoopbackPeer {
public:
    // serve(peer, stop) talks with one connection; stop turns true when the
    // peer is going. The connection is closed after it.
    using Serve = std::function<void(int peer, const std::atomic<bool>& stop)>;

    explicit LoopbackPeer(Serve serve)
        : serve_(std::move(serve)), socket_(ListeningLoopbackSocket(port_, SOCK_STREAM | SOCK_NONBLOCK))
    {
        thread_ = std::thread([this] { Accept(); });
    }
    ~LoopbackPeer()
    {
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::string url(const std::string& scheme) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/p";
    }

private:
    void Accept()
    {
        while (!stop_) {
            pollfd listening{socket_, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0)
                continue;
            const int peer = ::accept(socket_, nullptr, nullptr);
            if (peer < 0)
                continue;
            serve_(peer, stop_);
            ::close(peer);
        }
    }

    Serve serve_;
    int port_ = 0;  // before socket_, whose making sets it
    int socket_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarnov::testing
