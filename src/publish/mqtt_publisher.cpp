// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_publisher.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

#include "publish/mqtt_client.h"
#include "publish/mqtt_messages.h"
#include "publish/outbox.h"

namespace tarnov {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Handed to the library at once; the rest waits in the outbox, where the
// bound applies.
constexpr std::size_t kInFlight = 64;
// After the patience of Finish, how long "offline" may take to go out.
constexpr auto kFarewell = 1s;
// Alarms are rare; a broker away for long keeps the newest this many.
constexpr std::size_t kAlarmBound = 1000;

}  // namespace

// Two sides meet here. Callers put messages into the outboxes, or store info and state under
// mutex_, then call Wake; the connection thread in Run takes them from there and does the talking
// to the broker through client_. A measurement goes from Publish to outbox_, then through HandOver
// and SendToBroker, waits in inFlight_ and ends in Answered, which counts it. Finish stops the
// thread and must come before the members go, which the destructor sees to.
class MqttPublisher::Worker {
public:
    Worker(PublisherConfig config, std::string info)
        : config_(std::move(config)), outbox_(config_.queueBound), alarms_(kAlarmBound)
    {
        // No lock: the thread does not run yet. infoChanged_ stays false, since the connected
        // handler sends the info anyway.
        info_ = std::move(info);
        for (const std::string& warning : config_.warnings)
            Report(warning);
        MqttClient::Options options;
        options.address = config_.address;
        options.credentials = config_.credentials;
        options.caFile = config_.caFile;
        options.will = MqttClient::Will{StatusTopic(config_.address, config_.sensorId), kOffline};
        std::string error;
        client_ = MqttClient::Make(options, Handlers(), error);
        if (!client_) {
            Report(error);
            // finishing_ makes Publish and PublishAlarm return before they use client_, which is
            // null here; SetState and SetInfo test client_ themselves.
            finishing_ = true;
            state_ = Status::State::Finished;  // it never connects: not "connecting" for ever
            return;
        }
        // Started last, in the body: by now the members Run uses are constructed, also those
        // declared below thread_.
        thread_ = std::thread([this] { Run(); });
    }

    // Joins the thread, as destroying a std::thread that is still joinable ends the program.
    ~Worker() { Finish(0ms); }

    std::uint64_t Publish(const WallTime& at, const MeasurementValues& m)
    {
        if (finishing_)  // also when no client could be made
            return 0;
        // Counted before it is put in the outbox: the other way round, the broker's answer could
        // be counted before the measurement, and waiting would wrap below zero.
        const std::uint64_t seq = ++measured_;
        outbox_.Put(MeasurementMessage(seq, at, m));
        client_->Wake();
        return seq;
    }

    void PublishAlarm(std::string alarm)
    {
        if (finishing_)
            return;
        alarms_.Put(std::move(alarm));
        client_->Wake();
    }

    void SetState(std::string state)
    {
        {
            const std::lock_guard lock(mutex_);
            // Just the newest state is kept: two changes before the thread looks give one message.
            processState_ = std::move(state);
            processStateChanged_ = true;
        }
        if (client_)
            client_->Wake();
    }

    void SetInfo(std::string info)
    {
        {
            const std::lock_guard lock(mutex_);
            info_ = std::move(info);
            infoChanged_ = true;
        }
        if (client_)
            client_->Wake();
    }

    Status CurrentStatus() const
    {
        // In this order, so that the parts of measured never exceed it.
        Status status;
        status.delivered = delivered_;
        status.refused = refused_;
        status.dropped = outbox_.dropped();
        status.measured = measured_;
        // Includes what is in flight: 10 measured, 7 delivered, 1 refused and 0 dropped leave 2
        // waiting, and Finish would return 3.
        status.waiting = status.measured - status.delivered - status.refused - status.dropped;
        const std::lock_guard lock(mutex_);
        status.state = state_;
        status.refusing = refusing_;
        status.refusal = refusal_;
        status.detail = detail_;
        return status;
    }

    std::vector<std::string> TakeEvents()
    {
        const std::lock_guard lock(mutex_);
        // An event is handed out once; detail_ still keeps the latest text.
        return std::exchange(events_, {});
    }

    std::uint64_t Finish(std::chrono::milliseconds patience)
    {
        {
            const std::lock_guard lock(mutex_);
            // A later call, such as the destructor's, does not move the deadline. deadline_ is set
            // before finishing_, because Run reads it as soon as it sees finishing_ set.
            if (!finishing_)
                deadline_ = Clock::now() + patience;
            finishing_ = true;
        }
        if (thread_.joinable()) {
            client_->Wake();
            thread_.join();
        }
        // After the join, so that Run cannot overwrite it with a state of its own.
        SetState(Status::State::Finished);
        const Status status = CurrentStatus();
        return status.waiting + status.refused;
    }

    const PublisherConfig& config() const { return config_; }

private:
    MqttClient::Handlers Handlers()
    {
        MqttClient::Handlers handlers;
        handlers.connected = [this](bool) {
            // The broker may have published the will since the last connection, so "online" must
            // be sent again on this one.
            announced_ = false;
            if (!PublishInfo())
                SendToBroker(StatusTopic(config_.address, config_.sensorId), kConnecting, true);
            PublishProcessState();
        };
        handlers.published = [this](int mid, int reasonCode) { Answered(mid, reasonCode); };
        handlers.event = [this](const std::string& text) { Report(text); };
        return handlers;
    }

    // The thread that owns the connection: it hands the outbox's messages
    // on while the broker takes them and, once asked to finish, says
    // "offline" and disconnects.
    void Run()
    {
        bool farewellSent = false;
        bool hurried = false;
        while (true) {
            const auto now = Clock::now();
            const bool finishing = finishing_;
            // Done once: repeated on every round, it would start the back-off afresh each time.
            if (finishing && !hurried) {
                client_->RetrySooner();  // a long outage's back-off would outlast the patience
                hurried = true;
            }
            const bool pastDeadline = finishing && now >= Deadline();
            if (client_->accepted()) {
                if (!farewellSent) {
                    RenewInfo();
                    HandOver();
                    RenewProcessState();  // after the alarm that changed it
                }
                // inFlight_ holds info and status messages as well, so these too must be answered
                // before an early farewell.
                const bool allTaken = outbox_.size() == 0 && alarms_.size() == 0 && inFlight_.empty();
                // Sent explicitly, since a clean Disconnect makes the broker drop the will. On a
                // live connection and with a patience of 2 s, it goes out about 2 s after Finish
                // was called at the latest, and its answer is awaited until about 3 s.
                if (finishing && !farewellSent && (pastDeadline || allTaken)) {
                    SendToBroker(StatusTopic(config_.address, config_.sensorId), kOffline, true);
                    farewellSent = true;
                }
                if (farewellSent && (inFlight_.empty() || now >= Deadline() + kFarewell))
                    break;
            } else if (pastDeadline) {
                break;
            }
            // The wait also bounds how late a passed deadline is noticed when nothing wakes the
            // thread.
            client_->Turn(1000ms);
            SetState(client_->accepted() ? Status::State::Connected
                     : client_->open()   ? Status::State::Connecting
                                         : Status::State::Waiting);
        }
        client_->Disconnect(kFarewell);
    }

    // The broker's acknowledgement of message mid.
    void Answered(int mid, int reasonCode)
    {
        const auto sent = inFlight_.find(mid);
        if (sent == inFlight_.end())
            return;
        const std::string topic = std::move(sent->second);
        inFlight_.erase(sent);
        // Only measurements are counted, because measured_ counts nothing else: an alarm added to
        // delivered_ would make waiting too small.
        const bool measurement = topic == MeasurementTopic(config_.address, config_.sensorId);
        if (measurement) {
            ++(IsRefusal(reasonCode) ? refused_ : delivered_);
            const std::lock_guard lock(mutex_);
            refusing_ = IsRefusal(reasonCode);
        }
        // emplace says true for a topic and reason not seen before, so a broker that refuses every
        // measurement for one reason gives one event. The lock ends before Report, which takes the
        // same non-recursive mutex_.
        if (IsRefusal(reasonCode) && refusalsReported_.emplace(topic, reasonCode).second) {
            {
                const std::lock_guard lock(mutex_);
                refusal_ = ReasonText(reasonCode);
            }
            Report("the broker refused: " + ReasonText(reasonCode) + " (" + topic + ")");
        }
    }

    // Alarms first: one tells more than the measurements queued before it.
    void HandOver()
    {
        // With 60 in flight, at most 4 more go out; the rest stay in the outboxes until answers
        // make room.
        while (inFlight_.size() < kInFlight) {
            if (auto alarm = alarms_.Take()) {
                SendToBroker(AlarmTopic(config_.address, config_.sensorId), *alarm, false);
                continue;
            }
            auto payload = outbox_.Take();
            if (!payload)
                return;
            SendToBroker(MeasurementTopic(config_.address, config_.sensorId), *payload, false);
        }
    }

    void SendToBroker(const std::string& topic, const std::string& payload, bool retain)
    {
        if (const auto mid = client_->Publish(topic, payload, retain))
            inFlight_[*mid] = topic;
    }

    // The info, and "online" once a connection has an info to tell; false
    // while the sensor has told nothing yet.
    bool PublishInfo()
    {
        // Copied under the lock, sent without it: a message the library refuses raises an event,
        // and Report would lock mutex_ again. The flag is cleared together with the copy, so a
        // SetInfo that comes right after sets it anew and is sent on the next round.
        std::string info;
        {
            const std::lock_guard lock(mutex_);
            info = info_;
            infoChanged_ = false;
        }
        if (info.empty())
            return false;
        SendToBroker(InfoTopic(config_.address, config_.sensorId), info, true);
        if (!announced_)
            SendToBroker(StatusTopic(config_.address, config_.sensorId), kOnline, true);
        announced_ = true;
        return true;
    }

    void RenewInfo()
    {
        bool changed = false;
        {
            const std::lock_guard lock(mutex_);
            changed = infoChanged_;
        }
        if (changed)
            PublishInfo();
    }

    // None until the program has a state to tell.
    void PublishProcessState()
    {
        // The same pattern as in PublishInfo: copy and clear under the lock, send without it.
        std::string state;
        {
            const std::lock_guard lock(mutex_);
            state = processState_;
            processStateChanged_ = false;
        }
        if (!state.empty())
            SendToBroker(StateTopic(config_.address, config_.sensorId), state, true);
    }

    void RenewProcessState()
    {
        bool changed = false;
        {
            const std::lock_guard lock(mutex_);
            changed = processStateChanged_;
        }
        if (changed)
            PublishProcessState();
    }

    Clock::time_point Deadline() const
    {
        const std::lock_guard lock(mutex_);
        return deadline_;
    }

    void SetState(Status::State state)
    {
        const std::lock_guard lock(mutex_);
        state_ = state;
    }

    void Report(const std::string& text)
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(text);
        detail_ = text;
    }

    // Declared before outbox_, whose constructor argument reads config_.queueBound: members are
    // built in the order they are declared.
    PublisherConfig config_;
    // Filled by the callers and emptied by the connection thread, both without mutex_.
    Outbox outbox_;
    Outbox alarms_;
    std::unique_ptr<MqttClient> client_;
    std::thread thread_;
    std::atomic<std::uint64_t> measured_{0};
    std::atomic<std::uint64_t> delivered_{0};
    std::atomic<std::uint64_t> refused_{0};
    // Read without mutex_ by the callers and by Run, hence atomic; once true it stays true.
    std::atomic<bool> finishing_{false};

    // The connection thread's own.
    std::unordered_map<int, std::string> inFlight_;  // the topic of each message sent and not yet answered
    std::set<std::pair<std::string, int>> refusalsReported_;  // topic and reason
    bool announced_ = false;  // "online" sent on this connection

    mutable std::mutex mutex_;  // guards what follows
    std::string info_;
    bool infoChanged_ = false;
    std::string processState_;
    bool processStateChanged_ = false;
    Clock::time_point deadline_{};
    Status::State state_ = Status::State::Connecting;
    bool refusing_ = false;
    std::string refusal_;
    std::string detail_;
    std::vector<std::string> events_;
};

MqttPublisher::MqttPublisher(PublisherConfig config, std::string info)
    : worker_(std::make_unique<Worker>(std::move(config), std::move(info)))
{
}

// Defined here, where Worker is complete, as unique_ptr needs to delete it; Worker's destructor
// then calls Finish(0ms).
MqttPublisher::~MqttPublisher() = default;

std::uint64_t MqttPublisher::Publish(const WallTime& at, const MeasurementValues& m)
{
    return worker_->Publish(at, m);
}

void MqttPublisher::PublishAlarm(std::string alarm)
{
    worker_->PublishAlarm(std::move(alarm));
}

void MqttPublisher::SetState(std::string state)
{
    worker_->SetState(std::move(state));
}

void MqttPublisher::SetInfo(std::string info)
{
    worker_->SetInfo(std::move(info));
}

MqttPublisher::Status MqttPublisher::CurrentStatus() const
{
    return worker_->CurrentStatus();
}

std::vector<std::string> MqttPublisher::TakeEvents()
{
    return worker_->TakeEvents();
}

// Blocks until the connection thread has ended. Dropped measurements are not in the number
// returned, which is waiting plus refused.
std::uint64_t MqttPublisher::Finish(std::chrono::milliseconds patience)
{
    return worker_->Finish(patience);
}

const PublisherConfig& MqttPublisher::config() const
{
    return worker_->config();
}

std::string StateText(MqttPublisher::Status::State state)
{
    switch (state) {
    case MqttPublisher::Status::State::Connecting:
        return "connecting";
    case MqttPublisher::Status::State::Connected:
        return "connected";
    case MqttPublisher::Status::State::Waiting:
        return "waiting to reconnect";
    case MqttPublisher::Status::State::Finished:
        return "stopped";
    }
    // Reached only with a value outside the enumerators; with no default label above, a compiler
    // can warn of a new state left out.
    return {};
}

}  // namespace tarnov
