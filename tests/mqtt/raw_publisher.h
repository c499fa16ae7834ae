// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: any client of a broker, publishing whatever payload on
// whatever topic, as a stranger on the plant's network could.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "publish/mqtt_client.h"
#include "support/mosquitto_broker.h"

namespace tarnov::testing {

class RawPublisher {
public:
    explicit RawPublisher(const MosquittoBroker& broker)
    {
        MqttClient::Options options;
        options.address.host = "127.0.0.1";
        options.address.port = broker.port();
        MqttClient::Handlers handlers;
        handlers.published = [this](int, int reasonCode) { taken_ += IsRefusal(reasonCode) ? 0 : 1; };
        std::string error;
        client_ = MqttClient::Make(options, handlers, error);
        EXPECT_TRUE(client_) << error;
        TurnUntil([this] { return client_->accepted(); });
        EXPECT_TRUE(client_->accepted()) << "connected to the broker";
    }

    // Publishes payload on topic (QoS 1) and waits until the broker took it.
    void Publish(const std::string& topic, const std::string& payload)
    {
        const int before = taken_;
        EXPECT_TRUE(client_->Publish(topic, payload, false)) << topic;
        TurnUntil([&] { return taken_ > before; });
        EXPECT_GT(taken_, before) << "the broker took the message on " << topic;
    }

private:
    template <typename Done>
    void TurnUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client_ && !done() && std::chrono::steady_clock::now() < until)
            client_->Turn(std::chrono::milliseconds(50));
    }

    std::unique_ptr<MqttClient> client_;
    int taken_ = 0;
};

}  // namespace tarnov::testing
