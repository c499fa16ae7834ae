// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_credentials.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarnov {
namespace {

// Far above any user name and password; a larger file is not such a file.
constexpr std::streamsize kLargestFile = 64 * 1024;

// Takes one carriage return off the end, which is what a CR LF file leaves after splitting at LF.
// The empty test comes first because back() is undefined on an empty string.
std::string WithoutCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// An unset variable and an empty one give the same result. A std::string must not be built from
// the null pointer getenv returns for an unset one.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string RegularFileRefusal(const std::string& path)
{
    // Only a regular file: a folder would throw, a FIFO block.
    std::error_code fault;
    if (std::filesystem::is_regular_file(path, fault))
        return {};
    return "\"" + path + "\" is " + (std::filesystem::exists(path, fault) ? "not a regular file" : "not there");
}

// For "user\r\npw\r\nnote" the first LF is at 5 and the second at 9. The user is cut from the
// first 5 characters, and the password from 9 - 5 - 1 = 3 characters starting at 6; both then lose
// their CR. Without a second LF the count becomes huge and substr stops at the end of the text.
// Lines after the second are ignored.
MqttCredentials ParseCredentials(const std::string& text)
{
    const auto firstEnd = text.find('\n');
    MqttCredentials credentials;
    credentials.user = WithoutCarriageReturn(text.substr(0, firstEnd));
    if (firstEnd != std::string::npos)
        credentials.password = WithoutCarriageReturn(text.substr(firstEnd + 1, text.find('\n', firstEnd + 1) - firstEnd - 1));
    return credentials;
}

std::optional<MqttCredentials> LoadCredentials(const std::string& path, std::string& error)
{
    // An empty user name is accepted from the environment and means none, unlike in a file, where
    // it is an error.
    if (path.empty())
        return MqttCredentials{Environment("TARNOV_MQTT_USERNAME"), Environment("TARNOV_MQTT_PASSWORD")};
    if (const std::string refusal = RegularFileRefusal(path); !refusal.empty()) {
        error = "the credentials file " + refusal;
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file)
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit.
    if (!file && !file.eof()) {
        error = "cannot read the credentials file \"" + path + "\"";
        return std::nullopt;
    }
    // Exactly 65536 bytes still pass.
    if (static_cast<std::streamsize>(text.size()) > kLargestFile) {
        error = "the credentials file \"" + path + "\" is too large to hold a user name and a password";
        return std::nullopt;
    }
    MqttCredentials credentials = ParseCredentials(text);
    // An empty file ends here as well, since its first line is empty.
    if (credentials.user.empty()) {
        error = "the credentials file \"" + path + "\" names no user on its first line";
        return std::nullopt;
    }
    return credentials;
}

}  // namespace tarnov
