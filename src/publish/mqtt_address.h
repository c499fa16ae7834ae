// SPDX-License-Identifier: GPL-3.0-or-later
// Where measurements are published: the broker's URL, the topics under its
// prefix, and the name a sensor goes by there. Pure: no Qt, no I/O.
#pragma once

#include <optional>
#include <string>

namespace tarnov {

struct MqttAddress {
    bool tls = false;  // mqtts://
    std::string host;  // a name, an IPv4 address or an IPv6 address without brackets
    int port = 1883;
    std::string prefix;  // the topic levels before the sensor id, without a leading or trailing '/'
};

inline constexpr const char* kDefaultTopicPrefix = "tarnov";

// "mqtt://host[:port][/prefix]" or "mqtts://…" (port 1883 or 8883 unless
// given; prefix "tarnov" unless given). A user name or password in the URL is
// refused: a command line is readable by every user of the computer.
// nullopt with the reason in error.
std::optional<MqttAddress> ParseMqttUrl(const std::string& url, std::string& error);

// The URL that names address again.
std::string MqttUrl(const MqttAddress& address);

// Why id cannot be a sensor id (one topic level: no '/', '+', '#', control
// characters; 1 to 100 bytes); empty when it can.
std::string SensorIdRefusal(const std::string& id);

// The host name and the port's base name, "plant-3-ttyUSB0", with every
// character that is not a letter, digit, '.', '_' or '-' as '_'.
std::string DefaultSensorId(const std::string& hostName, const std::string& portPath);

std::string MeasurementTopic(const MqttAddress& address, const std::string& sensorId);
std::string InfoTopic(const MqttAddress& address, const std::string& sensorId);
std::string StatusTopic(const MqttAddress& address, const std::string& sensorId);
// The control chart's alarms and the process's state (publish/alarm_message).
std::string AlarmTopic(const MqttAddress& address, const std::string& sensorId);
std::string StateTopic(const MqttAddress& address, const std::string& sensorId);

// The sensor id and the kind ("measurement", "info", "status", "alarm",
// "state") of a topic
// under address's prefix; nullopt for any other topic.
struct TopicParts {
    std::string sensorId;
    std::string kind;
};
std::optional<TopicParts> SplitTopic(const MqttAddress& address, const std::string& topic);

// What a subscriber for every sensor under the prefix subscribes to.
std::string EverySensorFilter(const MqttAddress& address);

// The retained payloads of the status topic; the offline one is also the
// last will, which the broker publishes when a publisher vanishes.
inline constexpr const char* kConnecting = "connecting";  // online, the sensor not read yet
inline constexpr const char* kOnline = "online";
inline constexpr const char* kOffline = "offline";

}  // namespace tarnov
