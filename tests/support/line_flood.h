// SPDX-License-Identifier: GPL-3.0-or-later
// A line that streams noise: random bytes at full speed into the far end of
// a pty from a thread of its own, for a given time. What the program writes
// meanwhile is read and dropped, so that its requests never back up.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "platform/io/timing.h"

namespace tarnov::testing {

class LineFlood {
public:
    // Starts at once on fd, the pty's master; ends after seconds or stop().
    LineFlood(int fd, double seconds, unsigned seed = 1) : fd_(fd), flags_(::fcntl(fd, F_GETFL))
    {
        ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);  // a full line must not hold the thread in write()
        thread_ = std::thread([this, seconds, seed] { Run(platform::Timer() + seconds, seed); });
    }

    ~LineFlood() { stop(); }
    LineFlood(const LineFlood&) = delete;
    LineFlood& operator=(const LineFlood&) = delete;

    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::fcntl(fd_, F_SETFL, flags_);
    }

    bool running() const { return !done_; }
    std::uint64_t bytesWritten() const { return written_; }

private:
    void Run(double end, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<char> noise(4096);
        std::vector<char> drained(4096);
        while (!stop_ && platform::Timer() < end) {
            for (char& c : noise)
                c = static_cast<char>(random() & 0xFF);
            pollfd line{fd_, POLLIN | POLLOUT, 0};
            if (::poll(&line, 1, 10) <= 0)
                continue;
            if ((line.revents & POLLIN) != 0)
                (void)!::read(fd_, drained.data(), drained.size());
            if ((line.revents & POLLOUT) != 0) {
                const ssize_t n = ::write(fd_, noise.data(), noise.size());
                if (n > 0)
                    written_ += static_cast<std::uint64_t>(n);
            }
            if ((line.revents & (POLLIN | POLLOUT)) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // nobody has the port open
        }
        done_ = true;
    }

    int fd_;
    int flags_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> done_ = false;
    std::atomic<std::uint64_t> written_ = 0;
    std::thread thread_;
};

// This process's resident memory in MB.
}  // namespace tarnov::testing
