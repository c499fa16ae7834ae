// SPDX-License-Identifier: GPL-3.0-or-later
// A subscriber to every sensor under a prefix that runs on a thread of its
// own and keeps what arrives until the owner takes it, all at once: a view
// takes its messages on its own rhythm, never one call per message, and
// the network never waits on the view. The messages kept are bounded; the
// oldest go first, and are counted, when the owner stops taking them. A
// message far larger than any a publisher of ours sends is left out, and
// counted, before it takes memory or the owner's time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "publish/mqtt_subscriber.h"

namespace tarnov {

class SubscriberThread {
public:
    static constexpr std::size_t kDefaultBound = 200000;
    static constexpr std::size_t kLargestPayload = 64 * 1024;  // an info, the largest of ours, takes a few KiB

    struct Taken {
        std::deque<MqttSubscriber::Message> messages;  // in the order they came
        std::vector<std::string> events;                // connected, lost, the next try
        bool subscribed = false;
        std::uint64_t dropped = 0;  // since the start, the owner not taking them in time
        std::uint64_t oversized = 0;  // since the start, over kLargestPayload
    };

    // nullptr with the reason in error when the options cannot be used.
    static std::unique_ptr<SubscriberThread> Start(const MqttAddress& address, const MqttCredentials& credentials,
                                                   const std::string& caFile, std::string& error,
                                                   std::size_t bound = kDefaultBound);
    ~SubscriberThread();  // stops the thread and disconnects
    SubscriberThread(const SubscriberThread&) = delete;
    SubscriberThread& operator=(const SubscriberThread&) = delete;

    Taken Take();

private:
    SubscriberThread() = default;
    void Keep(const MqttSubscriber::Message& message);
    void Run();

    std::unique_ptr<MqttSubscriber> subscriber_;
    std::size_t bound_ = kDefaultBound;
    std::mutex mutex_;
    Taken kept_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarnov
