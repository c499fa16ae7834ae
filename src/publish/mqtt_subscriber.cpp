// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_subscriber.h"

namespace tarnov {

using namespace std::chrono_literals;

// Make wires an MqttClient's callbacks to the caller's handlers, and Turn then runs that client on
// the calling thread. The callbacks hold a raw pointer to the subscriber; it stays valid because
// the subscriber lives on the heap and owns the client that owns them. On failure the half-made
// subscriber is destroyed and error has the reason.
std::unique_ptr<MqttSubscriber> MqttSubscriber::Make(const MqttAddress& address, const MqttCredentials& credentials,
                                                     const std::string& caFile, const std::string& sessionName,
                                                     Handlers handlers, std::string& error)
{
    std::unique_ptr<MqttSubscriber> subscriber(new MqttSubscriber());
    MqttSubscriber* self = subscriber.get();
    self->address_ = address;
    self->handlers_ = std::move(handlers);
    MqttClient::Handlers client;
    client.connected = [self](bool sessionKept) {
        self->subscribed_ = sessionKept;
        // A kept session still has its subscription; a fresh one must ask, and subscribed_ stays
        // false until the broker confirms.
        if (!sessionKept)
            self->client_->Subscribe(EverySensorFilter(self->address_));
    };
    client.subscribed = [self] { self->subscribed_ = true; };
    client.message = [self](const std::string& topic, const std::string& payload, bool retained) {
        const auto parts = SplitTopic(self->address_, topic);
        if (parts && self->handlers_.message)
            self->handlers_.message({*parts, payload, retained});
    };
    client.event = [self](const std::string& text) {
        if (self->handlers_.event)
            self->handlers_.event(text);
    };
    MqttClient::Options options;
    options.address = address;
    options.credentials = credentials;
    options.caFile = caFile;
    options.clientId = sessionName;
    self->client_ = MqttClient::Make(options, std::move(client), error);
    if (!self->client_)
        return nullptr;
    return subscriber;
}

void MqttSubscriber::Turn(std::chrono::milliseconds wait)
{
    const bool wasAccepted = client_->accepted();
    client_->Turn(wait);
    // A connection lost during this turn takes its confirmation with it, until the connected
    // handler sets the flag anew.
    if (wasAccepted && !client_->accepted())
        subscribed_ = false;
}

void MqttSubscriber::Disconnect()
{
    client_->Disconnect(1s);
}

}  // namespace tarnov
