// SPDX-License-Identifier: GPL-3.0-or-later
// Receives what publishers send under a prefix: every sensor's measurements,
// info and status, on the calling thread. With a session name the broker
// keeps the subscription and the messages for it while the subscriber or the
// broker is away; without one each connection starts afresh.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "publish/mqtt_address.h"
#include "publish/mqtt_client.h"
#include "publish/mqtt_credentials.h"

namespace tarnov {

class MqttSubscriber {
public:
    struct Message {
        TopicParts topic;  // the sensor id and the kind
        std::string payload;
        bool retained = false;  // sent as kept by the broker, not as it was published
    };
    struct Handlers {
        std::function<void(const Message&)> message;  // topics outside the prefix's pattern are skipped
        std::function<void(const std::string&)> event;
    };

    // nullptr with the reason in error when the options cannot be used.
    static std::unique_ptr<MqttSubscriber> Make(const MqttAddress& address, const MqttCredentials& credentials,
                                                const std::string& caFile, const std::string& sessionName,
                                                Handlers handlers, std::string& error);

    // Runs the connection for up to wait.
    void Turn(std::chrono::milliseconds wait);

    // The broker has confirmed the subscription on this connection (or kept it).
    bool subscribed() const { return subscribed_; }

    void Disconnect();

private:
    MqttSubscriber() = default;

    MqttAddress address_;
    Handlers handlers_;
    std::unique_ptr<MqttClient> client_;
    bool subscribed_ = false;
};

}  // namespace tarnov
