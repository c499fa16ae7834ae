// SPDX-License-Identifier: GPL-3.0-or-later
// Publishes each measurement reply to an MQTT broker, QoS 1, off the line's
// path: Publish() only queues, and a thread of the publisher's own talks to
// the broker, reconnecting with back-off while it is away. The queue keeps
// up to the bound of messages, dropping the oldest first and counting them.
// On every connection the sensor's info is published retained on its info
// topic and "online" on its status topic; while the info is still empty
// (the sensor not read yet) the status says "connecting" and the info and
// "online" follow once SetInfo gives it. The last will, which the broker
// sends when the publisher vanishes, and the end of publishing set "offline".
// A message the broker refuses (MQTT 5 says so in its acknowledgement, e.g.
// for a user who may only read) is counted as refused, not delivered, and
// the refusal is reported once for each topic and reason.
//
// The control chart's alarms go the same way, QoS 1 and not retained, in a
// queue of their own ahead of the measurements; the process's state is kept
// retained as the info is, published when it changes and on every connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/measurement_values.h"
#include "model/wall_time.h"
#include "publish/publish_settings.h"

namespace tarnov {

class MqttPublisher {
public:
    struct Status {
        enum class State { Connecting, Connected, Waiting, Finished };
        State state = State::Connecting;  // Waiting: for the next try after a failure
        std::uint64_t measured = 0;       // messages given to Publish
        std::uint64_t delivered = 0;      // of those, taken by the broker
        std::uint64_t refused = 0;        // answered by the broker with a refusal (MQTT 5: "not authorized")
        std::uint64_t waiting = 0;        // queued or sent and not yet answered
        std::uint64_t dropped = 0;        // the oldest, dropped from a full queue
        bool refusing = false;            // the broker's last answer to a measurement was a refusal
        std::string refusal;              // its reason for the last one refused
        std::string detail;               // the last event, as TakeEvents gave it
    };

    // Starts connecting at once; info is the retained info message, or ""
    // until the sensor has told what it is.
    MqttPublisher(PublisherConfig config, std::string info);
    ~MqttPublisher();  // Finish() without patience
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Queues the next message (seq counting from 1) and returns its seq; 0
    // once finishing. Never waits on the network. Safe from any one thread.
    std::uint64_t Publish(const WallTime& at, const MeasurementValues& m);

    // Queues an alarm (publish/alarm_message), from the thread that publishes.
    void PublishAlarm(std::string alarm);

    // The process's state, published retained now or at the next connection.
    void SetState(std::string state);

    // A new info message (another parameter set), published retained now or
    // at the next connection.
    void SetInfo(std::string info);

    Status CurrentStatus() const;

    // What happened since the last call, a line each: connected, lost,
    // refused, the next try.
    std::vector<std::string> TakeEvents();

    // Gives the broker up to patience to take what is queued, publishes
    // "offline" and disconnects. Returns how many messages it did not take,
    // still waiting or refused (beside those dropped before). Once only;
    // Publish does nothing after.
    std::uint64_t Finish(std::chrono::milliseconds patience);

    const PublisherConfig& config() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

// "connected", "waiting to reconnect", …: the state as a user reads it.
std::string StateText(MqttPublisher::Status::State state);

}  // namespace tarnov
