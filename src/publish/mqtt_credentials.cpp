// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_credentials.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <mosquitto.h>

#include "platform/files/file_io.h"

namespace tarnov {
namespace {

// Far above any user name and password; a larger file is not such a file.
constexpr qint64 kLargestFile = 64 * 1024;

// Drops one CR at most; a second one stays in the text, where Refusal finds it as a control
// character.
std::string WithoutCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string Environment(const char* name)
{
    // getenv gives null for an unset variable, which a std::string cannot be built from; unset and
    // empty both come out as empty text.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool HoldsAControlCharacter(const std::string& text)
{
    // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative and count as
    // below 0x20, so the comparison is made on the unsigned value.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Why the credentials cannot be used, or "", naming where each came from.
// Neither is quoted: a refusal goes to the screen.
std::string Refusal(const MqttCredentials& c, const std::string& userFrom, const std::string& passwordFrom)
{
    if (HoldsAControlCharacter(c.user))
        return userFrom + " holds a control character";
    if (HoldsAControlCharacter(c.password))
        return passwordFrom + " holds a control character";
    // What the library would refuse only once it connects.
    if (mosquitto_validate_utf8(c.user.data(), static_cast<int>(c.user.size())) != MOSQ_ERR_SUCCESS)
        return userFrom + " is not UTF-8 text that MQTT allows";
    // The password has no UTF-8 check, since MQTT carries it as binary data.
    return {};
}

std::string Octal(unsigned permissions)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04o", permissions & 07777);
    return text;
}

std::optional<MqttCredentials> FromFile(const std::string& path, std::string& error, std::string& warning)
{
    const std::string named = "the credentials file \"" + path + "\"";
    QByteArray bytes;
    QString reason;
    unsigned permissions = 0;
    if (!ReadRegularFile(QString::fromStdString(path), kLargestFile, bytes, reason, permissions)) {
        error = named + " cannot be read: " + reason.toStdString();
        return std::nullopt;
    }
    MqttCredentials credentials = ParseCredentials(bytes.toStdString());
    // The environment may leave the user name out, a file may not.
    if (credentials.user.empty()) {
        error = named + " names no user on its first line";
        return std::nullopt;
    }
    // Refusal's text goes straight into error, so error is left empty when the credentials can be
    // used.
    if (error = Refusal(credentials, "the user name in " + named, "the password in " + named); !error.empty())
        return std::nullopt;
    // 077 covers the bits of group and others: 0640 leaves 040 and warns, 0600 leaves 0 and does
    // not.
    if ((permissions & 077) != 0)
        warning = named + " is open to others (permissions " + Octal(permissions) +
                  "): anyone who reads it has the password; chmod 600 makes it yours alone";
    return credentials;
}

}  // namespace

MqttCredentials ParseCredentials(const std::string& text)
{
    const auto firstEnd = text.find('\n');
    MqttCredentials credentials;
    credentials.user = WithoutCarriageReturn(text.substr(0, firstEnd));
    // With "ann\r\nkey\r\n" the first LF is at 4 and the second at 9, so the password is the 4
    // characters from 5, "key\r", less its CR. Without a second LF the count is huge and substr
    // stops at the end of the text; what follows a second LF is ignored.
    if (firstEnd != std::string::npos)
        credentials.password = WithoutCarriageReturn(text.substr(firstEnd + 1, text.find('\n', firstEnd + 1) - firstEnd - 1));
    return credentials;
}

std::optional<MqttCredentials> LoadCredentials(const std::string& path, std::string& error, std::string& warning)
{
    // A path settles the source: when the file fails, the environment is not tried instead.
    if (!path.empty())
        return FromFile(path, error, warning);
    const MqttCredentials credentials{Environment("TARNOV_MQTT_USERNAME"), Environment("TARNOV_MQTT_PASSWORD")};
    if (error = Refusal(credentials, "TARNOV_MQTT_USERNAME", "TARNOV_MQTT_PASSWORD"); !error.empty())
        return std::nullopt;
    return credentials;
}

}  // namespace tarnov
