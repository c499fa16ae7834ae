// SPDX-License-Identifier: GPL-3.0-or-later
// The user name and password for a broker, never from the command line:
// from a file that only its owner reads, or from the environment.
#pragma once

#include <optional>
#include <string>

namespace tarnov {

struct MqttCredentials {
    std::string user;  // empty: the broker is asked without a user name
    std::string password;
};

// A credentials file: the user name on its first line, the password on the
// second (or no second line: no password). Line ends (LF or CR LF) are not
// part of either.
MqttCredentials ParseCredentials(const std::string& text);

// Why path is no file to read settings from ("\"path\" is not there"), or
// "" for a regular file.
std::string RegularFileRefusal(const std::string& path);

// From the file at path, when path is not empty; otherwise from
// TARNOV_MQTT_USERNAME and TARNOV_MQTT_PASSWORD (none when unset). nullopt
// with the reason in error when the file cannot be read or names no user.
std::optional<MqttCredentials> LoadCredentials(const std::string& path, std::string& error);

}  // namespace tarnov
