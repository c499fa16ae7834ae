// SPDX-License-Identifier: GPL-3.0-or-later
// The far end of a pseudo-terminal that a test writes and reads by hand,
// where a sensor would be.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/io/timing.h"
#include "sim/pty_end.h"

namespace tarnov::testing {

class PtyMaster {
public:
    const std::string& device() const { return end_.device(); }
    int fd() const { return end_.fd(); }

    void write(const std::string& bytes) const
    {
        EXPECT_EQ(::write(end_.fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Up to count bytes, waiting at most the given time for them.
    std::string read(std::size_t count, double seconds) const
    {
        std::string got;
        const double deadline = platform::Timer() + seconds;
        while (got.size() < count) {
            pollfd ready{end_.fd(), POLLIN, 0};
            const int milliseconds = static_cast<int>((deadline - platform::Timer()) * 1000) + 1;
            if (::poll(&ready, 1, milliseconds) <= 0)
                break;
            char chunk[256];
            const ssize_t n = ::read(end_.fd(), chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0)
                break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }

    void close() { end_.close(); }

private:
    sim::PtyEnd end_;
};

}  // namespace tarnov::testing
