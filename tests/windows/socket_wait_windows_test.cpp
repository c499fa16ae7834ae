// SPDX-License-Identifier: GPL-3.0-or-later
// The MQTT client's wait on Windows: a wake-up from another thread ends it
// at once, and a socket with data or room shows as such.
#include "publish/socket_wait.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <chrono>
#include <thread>

namespace tarnov {
namespace {

using namespace std::chrono_literals;

// A connected pair of loopback sockets, made as a broker's would be.
struct LoopbackPair {
    LoopbackPair()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        ::listen(listener, 1);
        client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        server = ::accept(listener, nullptr, nullptr);
        ::closesocket(listener);
    }
    ~LoopbackPair()
    {
        ::closesocket(client);
        ::closesocket(server);
    }
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;
};

TEST(WindowsSocketWait, AWakeFromAnotherThreadEndsTheWaitAndIsDrained)
{
    SocketWait wait;
    std::string error;
    ASSERT_TRUE(wait.Open(error)) << error;
    const LoopbackPair pair;
    ASSERT_NE(pair.server, INVALID_SOCKET);
    std::thread waker([&] { wait.Wake(); });
    const auto start = std::chrono::steady_clock::now();
    const SocketWait::Readiness ready = wait.Wait(static_cast<std::intptr_t>(pair.client), false, 60s);
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);  // ended by the wake-up, not its timeout
    EXPECT_FALSE(ready.readable);
    // Drained: the next wait runs its time out (a wake-up left over would end
    // it at once; half the time out leaves room for a coarse system clock).
    const auto later = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait.Wait(static_cast<std::intptr_t>(pair.client), false, 100ms).readable);
    EXPECT_GE(std::chrono::steady_clock::now() - later, 50ms);
}

TEST(WindowsSocketWait, ShowsASocketWithDataOrRoom)
{
    SocketWait wait;
    std::string error;
    ASSERT_TRUE(wait.Open(error)) << error;
    const LoopbackPair pair;
    ASSERT_NE(pair.server, INVALID_SOCKET);
    const auto client = static_cast<std::intptr_t>(pair.client);
    EXPECT_TRUE(wait.Wait(client, true, 60s).writable);
    EXPECT_FALSE(wait.Wait(client, false, 50ms).readable);
    ASSERT_EQ(::send(pair.server, "x", 1, 0), 1);
    EXPECT_TRUE(wait.Wait(client, false, 60s).readable);
}

}  // namespace
}  // namespace tarnov
