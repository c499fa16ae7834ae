// SPDX-License-Identifier: GPL-3.0-or-later
// One connection to a broker over libmosquitto, driven by the thread that
// calls Turn(): it connects, reads and writes, keeps the connection alive,
// and after a failure tries again with back-off (0.5 s, doubling to 30 s),
// whatever the failure was, for a plant's broker may come back at any time.
// QoS 1 messages the broker has not acknowledged are sent again after a
// reconnection. It speaks MQTT 5, whose acknowledgements can say that the
// broker refused a message (a user with read rights only), and MQTT 3.1.1
// with a broker that refuses version 5; a session the broker is to keep is
// asked for in 3.1.1 (see Configure). Wake() from another thread ends a
// Turn's wait early (SocketWait: POSIX or Windows).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "publish/mqtt_address.h"
#include "publish/mqtt_credentials.h"
#include "publish/socket_wait.h"

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;
typedef struct mqtt5__property mosquitto_property;

namespace tarnov {

class MqttClient {
public:
    struct Will {
        std::string topic;
        std::string payload;  // sent retained, QoS 1
    };
    struct Options {
        MqttAddress address;
        MqttCredentials credentials;
        std::string caFile;     // mqtts: the CA certificates to trust; empty: the system's
        std::string clientId;   // empty: the library makes one, and the session is a clean one
        std::optional<Will> will;
    };
    struct Handlers {
        std::function<void(bool sessionKept)> connected;  // the broker accepted the connection
        // The broker answered message mid: took it (reasonCode below 0x80), or refused it.
        std::function<void(int mid, int reasonCode)> published;
        std::function<void()> subscribed;
        std::function<void(const std::string& topic, const std::string& payload, bool retained)> message;
        std::function<void(const std::string& text)> event;  // connected, lost, refused, the next try
    };

    // nullptr with the reason in error when the options cannot be used (a CA
    // file that cannot be read, say).
    static std::unique_ptr<MqttClient> Make(const Options& options, Handlers handlers, std::string& error);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Connects when a try is due, then waits up to wait for the socket or a
    // Wake() and does what the socket allows.
    void Turn(std::chrono::milliseconds wait);
    void Wake();

    // The back-off starts again from its first step, counted from now: for
    // the last moments a publisher has, when a broker back is worth a try.
    void RetrySooner();

    bool accepted() const { return accepted_; }  // connected, and the broker said yes
    bool open() const;                            // a socket, accepted or not yet

    // QoS 1; the message id, or nullopt when the library refused the message (an event says why).
    std::optional<int> Publish(const std::string& topic, const std::string& payload, bool retain);
    void Subscribe(const std::string& filter);  // QoS 1

    // A clean end: the broker drops the will. Waits up to patience for it to
    // go out; at once when the broker has not accepted the connection.
    void Disconnect(std::chrono::milliseconds patience);

private:
    MqttClient(const Options& options, Handlers handlers);
    bool Configure(std::string& error);
    bool ConfigureTls(std::string& error);
    void TryToConnect();
    void Service(SocketWait::Readiness ready);
    bool AwaitingKick() const;
    void Failed(std::string what);

    bool FallBackTo311(int rc);

    static void OnConnect(mosquitto*, void* self, int rc, int flags, const mosquitto_property*);
    static void OnDisconnect(mosquitto*, void* self, int rc, const mosquitto_property*);
    static void OnPublish(mosquitto*, void* self, int mid, int reasonCode, const mosquitto_property*);
    static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted, const mosquitto_property*);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*);
    static void OnLog(mosquitto*, void* self, int level, const char* text);

    Options options_;
    Handlers handlers_;
    mosquitto* mosq_ = nullptr;
    int protocol_ = 0;  // MQTT_PROTOCOL_V5 or MQTT_PROTOCOL_V311
    SocketWait wait_;
    bool triedOnce_ = false;
    bool accepted_ = false;
    bool kicked_ = false;    // the handshake of this connection has had its call on a writable socket
    bool reported_ = false;  // the failure of this connection has been reported, its next try set
    bool disconnecting_ = false;
    std::chrono::steady_clock::time_point nextTry_{};
    std::chrono::milliseconds delay_;
    std::string libraryError_;  // what the library logged as an error since the last failure (TLS above all)
};

// The text of a libmosquitto result code.
std::string MosquittoErrorText(int rc);

// Whether an MQTT 5 reason code says the broker refused (0x80 and above).
inline bool IsRefusal(int reasonCode)
{
    return reasonCode >= 0x80;
}

// The text of an MQTT 5 reason code, e.g. "not authorized".
std::string ReasonText(int reasonCode);

}  // namespace tarnov
