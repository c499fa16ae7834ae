// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/subscriber_thread.h"

#include <chrono>

namespace tarnov {

using namespace std::chrono_literals;

// Runs an MqttSubscriber on a worker thread and collects its messages and events in kept_ until
// Take moves them out. Start sets the bound and the handlers before the thread runs, Run keeps the
// subscriber turning, and mutex_ guards kept_ between both sides.
std::unique_ptr<SubscriberThread> SubscriberThread::Start(const MqttAddress& address,
                                                          const MqttCredentials& credentials,
                                                          const std::string& caFile, std::string& error,
                                                          std::size_t bound)
{
    std::unique_ptr<SubscriberThread> self(new SubscriberThread());
    SubscriberThread* raw = self.get();
    raw->bound_ = bound;
    MqttSubscriber::Handlers handlers;
    // The handlers may hold raw because moving the unique_ptr leaves the object where it is.
    handlers.message = [raw](const MqttSubscriber::Message& message) { raw->Keep(message); };
    handlers.event = [raw](const std::string& text) {
        const std::lock_guard lock(raw->mutex_);
        raw->kept_.events.push_back(text);
    };
    raw->subscriber_ = MqttSubscriber::Make(address, credentials, caFile, "", std::move(handlers), error);
    if (!raw->subscriber_)
        return nullptr;
    raw->thread_ = std::thread([raw] { raw->Run(); });
    return self;
}

SubscriberThread::~SubscriberThread()
{
    // Set before the join, or Run would loop on and the join would not return.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

SubscriberThread::Taken SubscriberThread::Take()
{
    const std::lock_guard lock(mutex_);
    Taken taken;
    taken.subscribed = kept_.subscribed;
    taken.dropped = kept_.dropped;
    taken.oversized = kept_.oversized;
    // Swapping keeps the lock short however many messages wait; the counters are copied and stay
    // running totals.
    taken.messages.swap(kept_.messages);
    taken.events.swap(kept_.events);
    return taken;
}

void SubscriberThread::Keep(const MqttSubscriber::Message& message)
{
    const std::lock_guard lock(mutex_);
    if (message.payload.size() > kLargestPayload) {
        ++kept_.oversized;
        return;
    }
    if (kept_.messages.size() >= bound_) {
        // Seldom: only when the owner has not taken anything for a long while.
        kept_.messages.pop_front();
        ++kept_.dropped;
    }
    kept_.messages.push_back(message);
}

void SubscriberThread::Run()
{
    while (!stop_) {
        // Turn runs without the lock: a handler called from it locks mutex_ itself and would
        // deadlock.
        subscriber_->Turn(100ms);
        const std::lock_guard lock(mutex_);
        kept_.subscribed = subscriber_->subscribed();
    }
    subscriber_->Disconnect();
}

}  // namespace tarnov
