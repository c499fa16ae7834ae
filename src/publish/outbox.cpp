// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/outbox.h"

#include <utility>

namespace tarnov {

// Queue and drop count are touched only under the one mutex, so Put and Take may run on different
// threads. A bound of 0 becomes 1, or Put would pop from an empty deque.
Outbox::Outbox(std::size_t bound) : bound_(bound == 0 ? 1 : bound) {}

void Outbox::Put(std::string payload)
{
    const std::lock_guard lock(mutex_);
    // With a bound of 2 and a, b queued, putting c drops a and leaves b, c.
    if (messages_.size() >= bound_) {
        messages_.pop_front();
        ++dropped_;
    }
    messages_.push_back(std::move(payload));
}

std::optional<std::string> Outbox::Take()
{
    const std::lock_guard lock(mutex_);
    if (messages_.empty())
        return std::nullopt;
    std::string payload = std::move(messages_.front());
    messages_.pop_front();
    return payload;
}

std::size_t Outbox::size() const
{
    const std::lock_guard lock(mutex_);
    return messages_.size();
}

std::uint64_t Outbox::dropped() const
{
    const std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace tarnov
