// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_address.h"

#include <charconv>

namespace tarnov {
namespace {

// In bytes, not characters. SensorIdRefusal tests against it and DefaultSensorId cuts to it, so a
// default id passes the length test.
constexpr std::size_t kLongestSensorId = 100;

bool IsControl(char c)
{
    // Where char is signed, a byte of a UTF-8 letter such as 0xC3 is negative and would count as
    // below 0x20. The cast keeps such letters allowed.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// '+' and '#' are wildcards in a subscription and not allowed in a
// published topic.
bool HasTopicWildcardOrControl(const std::string& text)
{
    for (const char c : text)
        if (c == '+' || c == '#' || IsControl(c))
            return true;
    return false;
}

std::optional<int> PortNumber(const std::string& text)
{
    int port = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be used up, so "1883x" is refused, and so is "+1883", as from_chars
    // takes no plus sign. A number too large for int sets fault.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// "host", "host:port", "[v6]" or "[v6]:port" into address.
bool ParseAuthority(const std::string& authority, MqttAddress& address, std::string& error)
{
    // Unset means no port was given, and address.port keeps the default the caller put there.
    // "host:" sets it to an empty text, which PortNumber refuses.
    std::optional<std::string> portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) {
            error = "the IPv6 address has no closing ']'";
            return false;
        }
        // For "[::1]:8883" the bracket closes at index 4: the host is "::1" and the port text
        // starts at index 6. What stands between the brackets is not checked to be an IPv6
        // address.
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                error = "only ':port' may follow the IPv6 address";
                return false;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        // The first colon ends the host, so an IPv6 address needs its brackets: "fe80::1" would
        // give host "fe80" and port text ":1", which is refused.
        const auto colon = authority.find(':');
        address.host = authority.substr(0, colon);
        if (colon != std::string::npos)
            portText = authority.substr(colon + 1);
    }
    if (address.host.empty()) {
        error = "it names no host";
        return false;
    }
    if (!portText)
        return true;
    const auto port = PortNumber(*portText);
    if (!port) {
        error = "the port \"" + *portText + "\" is not a number from 1 to 65535";
        return false;
    }
    address.port = *port;
    return true;
}

// The path without its slashes at either end; empty levels inside are kept,
// as MQTT allows them.
std::string TrimSlashes(const std::string& path)
{
    const auto first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return {};
    return path.substr(first, path.find_last_not_of('/') - first + 1);
}

}  // namespace

std::optional<MqttAddress> ParseMqttUrl(const std::string& url, std::string& error)
{
    MqttAddress address;
    std::string rest;
    if (url.rfind("mqtt://", 0) == 0) {
        rest = url.substr(7);
    } else if (url.rfind("mqtts://", 0) == 0) {
        address.tls = true;
        // Set before ParseAuthority runs, which overwrites it only when the URL gives a port.
        address.port = 8883;
        rest = url.substr(8);
    } else {
        error = "the URL must start with mqtt:// or mqtts://";
        return std::nullopt;
    }
    const auto slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    // This must come before ParseAuthority, whose port error quotes the text after the first
    // colon: for "user:secret@host" that would put the password in the message. An '@' in the
    // prefix is allowed.
    if (authority.find('@') != std::string::npos) {
        error = "a user name or password does not go in the URL, where every user of this computer can read it: "
                "give them in a file or in TARNOV_MQTT_USERNAME and TARNOV_MQTT_PASSWORD";
        return std::nullopt;
    }
    if (!ParseAuthority(authority, address, error))
        return std::nullopt;
    address.prefix = slash == std::string::npos ? kDefaultTopicPrefix : TrimSlashes(rest.substr(slash));
    if (address.prefix.empty())
        address.prefix = kDefaultTopicPrefix;
    // No query is parsed, so without the test for '?' a "?x=1" would become part of every topic.
    if (HasTopicWildcardOrControl(address.prefix) || address.prefix.find('?') != std::string::npos) {
        error = "the topic prefix \"" + address.prefix + "\" may hold no '+', '#', '?' or control characters";
        return std::nullopt;
    }
    return address;
}

std::string MqttUrl(const MqttAddress& address)
{
    const bool v6 = address.host.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + address.host + "]" : address.host;
    return std::string(address.tls ? "mqtts://" : "mqtt://") + host + ":" + std::to_string(address.port) + "/" +
           address.prefix;
}

std::string SensorIdRefusal(const std::string& id)
{
    if (id.empty())
        return "the sensor id is empty";
    // Tested before the message that quotes the id, so an overlong id is never repeated in an
    // error.
    if (id.size() > kLongestSensorId)
        return "the sensor id is longer than " + std::to_string(kLongestSensorId) + " bytes";
    if (HasTopicWildcardOrControl(id) || id.find('/') != std::string::npos)
        return "the sensor id \"" + id + "\" is one topic level: it may hold no '/', '+', '#' or control characters";
    return {};
}

std::string DefaultSensorId(const std::string& hostName, const std::string& portPath)
{
    // Both separators count: "/dev/ttyUSB0" gives "ttyUSB0", and "COM3", which has none, is taken
    // whole.
    const auto separator = portPath.find_last_of("/\\");
    const std::string base = separator == std::string::npos ? portPath : portPath.substr(separator + 1);
    std::string id = (hostName.empty() ? std::string("host") : hostName) + "-" + base;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. Only ASCII is left,
    // and the cut below cannot split a character.
    for (char& c : id) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        if (!kept)
            c = '_';
    }
    return id.substr(0, kLongestSensorId);
}

// Neither this nor the other topic functions check their parts: the prefix should come from
// ParseMqttUrl and the id have passed SensorIdRefusal.
std::string MeasurementTopic(const MqttAddress& address, const std::string& sensorId)
{
    return address.prefix + "/" + sensorId + "/measurement";
}

std::string InfoTopic(const MqttAddress& address, const std::string& sensorId)
{
    return address.prefix + "/" + sensorId + "/info";
}

std::string StatusTopic(const MqttAddress& address, const std::string& sensorId)
{
    return address.prefix + "/" + sensorId + "/status";
}

std::string AlarmTopic(const MqttAddress& address, const std::string& sensorId)
{
    return address.prefix + "/" + sensorId + "/alarm";
}

std::string StateTopic(const MqttAddress& address, const std::string& sensorId)
{
    return address.prefix + "/" + sensorId + "/state";
}

std::optional<TopicParts> SplitTopic(const MqttAddress& address, const std::string& topic)
{
    // With the slash included, "tarnov2/p1/info" is not taken for a topic under "tarnov".
    const std::string head = address.prefix + "/";
    if (topic.rfind(head, 0) != 0)
        return std::nullopt;
    const std::string rest = topic.substr(head.size());
    const auto slash = rest.find('/');
    // Exactly one slash may remain, with an id before it: "tarnov//info" and "tarnov/p1/a/b" are
    // refused. The kind is not compared with the known ones and is empty for "tarnov/p1/".
    if (slash == std::string::npos || slash == 0 || rest.find('/', slash + 1) != std::string::npos)
        return std::nullopt;
    return TopicParts{rest.substr(0, slash), rest.substr(slash + 1)};
}

std::string EverySensorFilter(const MqttAddress& address)
{
    // Each '+' matches exactly one level, the sensor id and the kind, so kinds unknown here arrive
    // too and the receiver must sort them out.
    return address.prefix + "/+/+";
}

}  // namespace tarnov
