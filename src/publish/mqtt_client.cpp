// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_client.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace tarnov {
namespace {

using namespace std::chrono_literals;

// Runs one MQTT connection without a thread of its own: the owner calls Turn() in a loop, and
// connecting, reading, writing, keep-alive and the callbacks all happen inside that call. Turn()
// starts a try when nextTry_ is due, polls the socket together with a pipe, and passes the
// socket's events to Service(). libmosquitto then calls the static On... functions, which find the
// client through the self pointer and pass the news to the handlers. Failures from those paths
// meet in Failed(), which sets the next try and lengthens the back-off. Wake() merely writes to
// the pipe, so another thread may call it.
constexpr std::chrono::milliseconds kFirstDelay = 500ms;
constexpr std::chrono::milliseconds kLongestDelay = 30s;
// By the MQTT standard a broker gives a client up after one and a half times this without a
// packet, here 45 s, and then sends its will.
constexpr int kKeepAliveSeconds = 30;
constexpr const char* kSystemCaFolder = "/etc/ssl/certs";
// Sent and not yet acknowledged at once; the rest waits in the library.
constexpr unsigned kInflight = 64;

// mosquitto_lib_init() is not thread-safe, so call_once makes clients built at the same time on
// several threads wait for a single call.
void InitialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// Whole tenths, the rest cut off: 500 ms gives 5 tenths and "0.5 s", 30000 ms gives 300 tenths and
// "30 s".
std::string Seconds(std::chrono::milliseconds delay)
{
    const auto tenths = delay.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

// MOSQ_ERR_ERRNO says no more than that the reason is in errno, which is read at the moment of
// this call.
std::string MosquittoErrorText(int rc)
{
    return rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc);
}

std::string ReasonText(int reasonCode)
{
    std::string text = mosquitto_reason_string(reasonCode);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The constructor cannot report a failure, so the fallible work is in Configure(). When that
// fails, the destructor frees whatever had been made by then.
std::unique_ptr<MqttClient> MqttClient::Make(const Options& options, Handlers handlers, std::string& error)
{
    std::unique_ptr<MqttClient> client(new MqttClient(options, std::move(handlers)));
    if (!client->Configure(error))
        return nullptr;
    return client;
}

MqttClient::MqttClient(const Options& options, Handlers handlers)
    : options_(options), handlers_(std::move(handlers)), delay_(kFirstDelay)
{
}

MqttClient::~MqttClient()
{
    if (mosq_)
        mosquitto_destroy(mosq_);
}

bool MqttClient::Configure(std::string& error)
{
    InitialiseLibraryOnce();
    if (!wait_.Open(error))
        return false;
    const bool clean = options_.clientId.empty();
    mosq_ = mosquitto_new(clean ? nullptr : options_.clientId.c_str(), clean, this);
    if (!mosq_) {
        error = "libmosquitto made no client: " + MosquittoErrorText(MOSQ_ERR_ERRNO);
        return false;
    }
    // A session the broker keeps asks for it in 3.1.1: MQTT 5 keeps one only
    // for the Session Expiry Interval of the CONNECT, which the library's
    // asynchronous connect cannot send.
    protocol_ = clean ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311;
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, protocol_);
    mosquitto_max_inflight_messages_set(mosq_, kInflight);
    mosquitto_connect_v5_callback_set(mosq_, OnConnect);
    mosquitto_disconnect_v5_callback_set(mosq_, OnDisconnect);
    mosquitto_publish_v5_callback_set(mosq_, OnPublish);
    mosquitto_subscribe_v5_callback_set(mosq_, OnSubscribe);
    mosquitto_message_v5_callback_set(mosq_, OnMessage);
    mosquitto_log_callback_set(mosq_, OnLog);
    const MqttCredentials& c = options_.credentials;
    if (!c.user.empty() &&
        mosquitto_username_pw_set(mosq_, c.user.c_str(), c.password.empty() ? nullptr : c.password.c_str()) != 0) {
        error = "the user name or password cannot be used";
        return false;
    }
    if (options_.will) {
        const Will& will = *options_.will;
        mosquitto_will_set(mosq_, will.topic.c_str(), static_cast<int>(will.payload.size()), will.payload.data(), 1,
                           true);
    }
    if (options_.address.tls && !ConfigureTls(error))
        return false;
    return true;
}

bool MqttClient::ConfigureTls(std::string& error)
{
    // The broker's certificate is checked against the CA file, or else the
    // system's CAs (OpenSSL's default places, which SSL_CERT_FILE and
    // SSL_CERT_DIR move), and its name against the URL's host. The library
    // wants a CA file or folder named even for the system's.
    const bool own = !options_.caFile.empty();
    int rc = mosquitto_tls_set(mosq_, own ? options_.caFile.c_str() : nullptr, own ? nullptr : kSystemCaFolder,
                               nullptr, nullptr, nullptr);
    // Naming the folder satisfies mosquitto_tls_set; this option is what makes OpenSSL load its
    // default places.
    if (rc == MOSQ_ERR_SUCCESS && !own)
        rc = mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = "TLS cannot be set up with " +
                (own ? "the CA file \"" + options_.caFile + "\"" : std::string("the system's CA certificates")) + ": " +
                MosquittoErrorText(rc);
        return false;
    }
    return true;
}

bool MqttClient::open() const
{
    return mosquitto_socket(mosq_) >= 0;
}

void MqttClient::Wake()
{
    wait_.Wake();
}

// The first try gives the library host, port and keep-alive; later ones reuse them through a
// reconnect. Both flags are cleared before Failed() can run, since Failed() sets reported_ again
// for this very try.
void MqttClient::TryToConnect()
{
    const MqttAddress& a = options_.address;
    const int rc = triedOnce_ ? mosquitto_reconnect_async(mosq_)
                              : mosquitto_connect_async(mosq_, a.host.c_str(), a.port, kKeepAliveSeconds);
    triedOnce_ = true;
    kicked_ = false;
    reported_ = false;
    if (rc != MOSQ_ERR_SUCCESS)
        Failed("cannot connect to " + MqttUrl(a) + ": " + MosquittoErrorText(rc));
}

// The one place where a failure sets the next try. The current delay_ is used and announced before
// it is doubled, so a row of failures waits 0.5, 1, 2, 4, 8, 16 and then 30 s, the 32 being cut to
// kLongestDelay.
void MqttClient::Failed(std::string what)
{
    if (!what.empty() && what.back() == '.')  // the library's texts end in one
        what.pop_back();
    // The result code of a failed TLS handshake says little; the library's
    // log has OpenSSL's reason ("certificate verify failed").
    if (!libraryError_.empty())
        what += " (" + std::exchange(libraryError_, {}) + ")";
    accepted_ = false;
    reported_ = true;
    nextTry_ = std::chrono::steady_clock::now() + delay_;
    if (handlers_.event)
        handlers_.event(what + "; next try in " + Seconds(delay_));
    delay_ = std::min(delay_ * 2, kLongestDelay);
}

void MqttClient::RetrySooner()
{
    delay_ = kFirstDelay;
    nextTry_ = std::min(nextTry_, std::chrono::steady_clock::now() + kFirstDelay);
}

void MqttClient::Turn(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    if (!open() && !disconnecting_ && now >= nextTry_)
        TryToConnect();
    const int socket = mosquitto_socket(mosq_);
    const bool wantWrite = socket >= 0 && (mosquitto_want_write(mosq_) || AwaitingKick());
    auto timeout = std::min(wait, std::chrono::milliseconds(1000));  // the keep-alive's rhythm
    if (socket < 0)
        timeout = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(nextTry_ - now), 0ms, wait);
    const SocketWait::Readiness ready = wait_.Wait(socket, wantWrite, timeout);
    if (socket >= 0)
        Service(ready);
}

void MqttClient::Service(SocketWait::Readiness ready)
{
    // Each call closes the socket on a failure, most report it through
    // OnDisconnect. A TLS handshake begun before the TCP connection was made
    // goes on only in a read call, due once the socket is writable: the kick.
    const bool kick = ready.writable && AwaitingKick();
    if (kick)
        kicked_ = true;
    int rc = MOSQ_ERR_SUCCESS;
    if (ready.readable || kick)
        rc = mosquitto_loop_read(mosq_, 1);
    if (rc == MOSQ_ERR_SUCCESS && open() && mosquitto_want_write(mosq_))
        rc = mosquitto_loop_write(mosq_, 1);
    if (rc == MOSQ_ERR_SUCCESS && open())
        rc = mosquitto_loop_misc(mosq_);
    // A handshake that fails after its first step closes the socket without
    // a word: without this the next try would follow at once, unreported.
    if (!open() && !disconnecting_ && !reported_)
        Failed("cannot connect to " + MqttUrl(options_.address) + ": " + MosquittoErrorText(rc));
}

// True for a TLS connection until its first writable moment has been used. TryToConnect() clears
// kicked_, so each connection gets one kick.
bool MqttClient::AwaitingKick() const
{
    return options_.address.tls && !accepted_ && !kicked_;
}

std::optional<int> MqttClient::Publish(const std::string& topic, const std::string& payload, bool retain)
{
    int mid = 0;
    const int rc = mosquitto_publish(mosq_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                                     retain);
    // Without a connection the library keeps a QoS 1 message and sends it
    // after the next one.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) {
        if (handlers_.event)
            handlers_.event("the library refused a message for " + topic + ": " + MosquittoErrorText(rc));
        return std::nullopt;
    }
    Wake();
    return mid;
}

// The filter is not remembered here. When the connected handler says the session was not kept, the
// caller has to subscribe again.
void MqttClient::Subscribe(const std::string& filter)
{
    mosquitto_subscribe(mosq_, nullptr, filter.c_str(), 1);
}

void MqttClient::Disconnect(std::chrono::milliseconds patience)
{
    disconnecting_ = true;
    // A connection the broker has not accepted holds no will to drop, and
    // a handshake that hangs (a broker switched off) would keep the caller,
    // a window being closed too, for the whole patience.
    if (!open() || !accepted_)
        return;
    mosquitto_disconnect(mosq_);
    const auto until = std::chrono::steady_clock::now() + patience;
    while (open() && std::chrono::steady_clock::now() < until)
        Turn(50ms);
}

// A broker of MQTT 3.1.1 answers a CONNECT of version 5 with its own
// refusal of the version, which the library passes on as the one of MQTT 5.
// The next try, at once, speaks 3.1.1 (and connects anew, so that the
// library makes the client id 3.1.1 wants).
bool MqttClient::FallBackTo311(int rc)
{
    if (protocol_ != MQTT_PROTOCOL_V5 ||
        (rc != MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION && rc != CONNACK_REFUSED_PROTOCOL_VERSION))
        return false;
    protocol_ = MQTT_PROTOCOL_V311;
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, protocol_);
    triedOnce_ = false;
    reported_ = true;  // not a failure
    nextTry_ = std::chrono::steady_clock::now();
    if (handlers_.event)
        handlers_.event("the broker at " + MqttUrl(options_.address) + " does not speak MQTT 5; speaking MQTT 3.1.1");
    return true;
}

void MqttClient::OnConnect(mosquitto*, void* self, int rc, int flags, const mosquitto_property*)
{
    auto& client = *static_cast<MqttClient*>(self);
    if (rc != 0) {
        // The library closes the socket after a refusal.
        if (!client.FallBackTo311(rc))
            client.Failed("the broker at " + MqttUrl(client.options_.address) + " refused the connection: " +
                          (client.protocol_ == MQTT_PROTOCOL_V5 ? ReasonText(rc) : mosquitto_connack_string(rc)));
        return;
    }
    client.accepted_ = true;
    client.delay_ = kFirstDelay;
    if (client.handlers_.event)
        client.handlers_.event("connected to " + MqttUrl(client.options_.address));
    if (client.handlers_.connected)
        client.handlers_.connected((flags & 1) != 0);
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int rc, const mosquitto_property*)
{
    auto& client = *static_cast<MqttClient*>(self);
    const bool wasAccepted = client.accepted_;
    client.accepted_ = false;
    if (client.disconnecting_ || rc == 0 || client.reported_)  // a refusal has been reported already
        return;
    client.Failed((wasAccepted ? "lost the connection to " : "cannot connect to ") + MqttUrl(client.options_.address) +
                  ": " + MosquittoErrorText(rc));
}

void MqttClient::OnPublish(mosquitto*, void* self, int mid, int reasonCode, const mosquitto_property*)
{
    auto& client = *static_cast<MqttClient*>(self);
    if (client.handlers_.published)
        client.handlers_.published(mid, reasonCode);
}

void MqttClient::OnSubscribe(mosquitto*, void* self, int, int, const int*, const mosquitto_property*)
{
    auto& client = *static_cast<MqttClient*>(self);
    if (client.handlers_.subscribed)
        client.handlers_.subscribed();
}

void MqttClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*)
{
    auto& client = *static_cast<MqttClient*>(self);
    if (!client.handlers_.message || !message->topic)
        return;
    const std::string payload(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
    client.handlers_.message(message->topic, payload, message->retain);
}

void MqttClient::OnLog(mosquitto*, void* self, int level, const char* text)
{
    // level is a bit mask. A later error replaces an earlier one, so Failed() quotes the last.
    if ((level & MOSQ_LOG_ERR) && text)
        static_cast<MqttClient*>(self)->libraryError_ = text;
}

}  // namespace tarnov
