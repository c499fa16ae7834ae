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

// From the file at path, when path is not empty (read as every file is: a
// regular file of at most 64 KiB, never waiting); otherwise from
// TARNOV_MQTT_USERNAME and TARNOV_MQTT_PASSWORD (none when unset). nullopt
// with the reason in error when the file cannot be read or names no user,
// when the user name or password holds a control character (which no
// broker takes, and a stray line end in a file makes likely) or the user
// name is not UTF-8 text that MQTT allows: refused before any sensor or
// broker is asked, not at the first connection. A file that others
// than its owner may read or change is still used, with a warning, as ssh
// gives one.
std::optional<MqttCredentials> LoadCredentials(const std::string& path, std::string& error, std::string& warning);

}  // namespace tarnov
