// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/port_address.h"

#include <cctype>
#include <charconv>

namespace tarnov::platform {
namespace {

// Sorts a port name by its prefix: one that begins with kTcpScheme is split into host and port
// number, any other is taken as a serial device. Failures come back as a PortAddress of kind
// Invalid with the problem in words, so kind has to be checked before the other fields are used.
constexpr std::string_view kWindowsDevicePrefix = R"(\\.\)";

bool IsComName(std::string_view name)
{
    if (name.size() < 4)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return false;
    for (std::size_t i = 3; i < name.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0)
            return false;
    // COM0 and COM01 fail here, COM10 passes.
    return name[3] != '0';
}

PortAddress Invalid(std::string problem)
{
    // The default kind is already Invalid.
    PortAddress address;
    address.problem = std::move(problem);
    return address;
}

PortAddress SerialDevice(const std::string& name, bool isWindows)
{
    if (name.empty())
        return Invalid("no port name");
    PortAddress address{PortAddress::Kind::Serial, name, {}, 0, {}};
    // com12 becomes \\.\COM12; a name that already has the prefix fails IsComName and does not get
    // it twice.
    if (isWindows && IsComName(name))
        address.device = std::string(kWindowsDevicePrefix) + "COM" + name.substr(3);
    return address;
}

// HOST:PORT, or [IPv6]:PORT.
PortAddress TcpServer(const std::string& name)
{
    const std::string rest = name.substr(std::string_view(kTcpScheme).size());
    std::string host;
    std::size_t colon = 0;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos)
            return Invalid("an IPv6 address lacks its closing ']'");
        host = rest.substr(1, close - 1);
        colon = close + 1;
        if (colon >= rest.size() || rest[colon] != ':')
            return Invalid("no port number after the host");
    } else {
        // Splitting at the last colon turns ::1:4001 into host ::1, whose own colons then bring
        // the hint about brackets.
        colon = rest.rfind(':');
        if (colon == std::string::npos)
            return Invalid("no port number after the host");
        host = rest.substr(0, colon);
        if (host.find(':') != std::string::npos)
            return Invalid("an IPv6 address goes in brackets, as tcp://[::1]:4001");
    }
    if (host.empty())
        return Invalid("no host");
    const std::string digits = rest.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first character that is no digit, so end must reach the end of the
    // text: 4001x is refused there, 70000 by the range, and a number too big for unsigned by
    // error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
        return Invalid("the port number is not one from 1 to 65535");
    return {PortAddress::Kind::Tcp, {}, host, static_cast<std::uint16_t>(port), {}};
}

}  // namespace

bool IsTcpPortName(const std::string& name)
{
    return name.rfind(kTcpScheme, 0) == 0;
}

PortAddress ParsePortName(const std::string& name, bool isWindows)
{
    return IsTcpPortName(name) ? TcpServer(name) : SerialDevice(name, isWindows);
}

}  // namespace tarnov::platform
