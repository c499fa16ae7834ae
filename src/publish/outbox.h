// SPDX-License-Identifier: GPL-3.0-or-later
// The messages waiting for the broker: a bounded queue, first in first out,
// shared by the thread that measures and the publisher's own. When it is
// full the oldest message goes, and is counted, so that a long outage keeps
// the newest measurements and says how many it lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tarnov {

class Outbox {
public:
    explicit Outbox(std::size_t bound);

    void Put(std::string payload);
    std::optional<std::string> Take();

    std::size_t size() const;
    std::uint64_t dropped() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> messages_;
    std::size_t bound_;
    std::uint64_t dropped_ = 0;
};

}  // namespace tarnov
