// SPDX-License-Identifier: GPL-3.0-or-later
// Pure: what a port name the user gives stands for. A serial device (what
// QSerialPort is told to open) or a network serial server in raw TCP mode,
// tcp://HOST:PORT, an IPv6 host in brackets (tcp://[::1]:4001).
#pragma once

#include <cstdint>
#include <string>

namespace tarnov::platform {

struct PortAddress {
    enum class Kind { Serial, Tcp, Invalid };
    Kind kind = Kind::Invalid;
    std::string device;  // Serial: the name QSerialPort opens
    std::string host;    // Tcp: without brackets
    std::uint16_t port = 0;
    std::string problem;  // Invalid: why, in words
};

inline constexpr const char* kTcpScheme = "tcp://";

// Whether name is meant as a network serial server (it begins with tcp://),
// well formed or not.
bool IsTcpPortName(const std::string& name);

// On Windows COMn (any case) becomes \\.\COMn, the only form the system
// opens past COM9; \\.\COMn stays as it is. Elsewhere a device path stays
// as it is.
PortAddress ParsePortName(const std::string& name, bool isWindows);

// Whether the system this is built for names its ports the Windows way (COMn).
inline constexpr bool kWindowsPortNames =
#ifdef _WIN32
    true;
#else
    false;
#endif

}  // namespace tarnov::platform
