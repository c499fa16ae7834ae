// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/io/port_address.h"

namespace tarnov::platform {
namespace {

using Kind = PortAddress::Kind;

// A port name and the address it must be parsed into. The members that don't belong to the kind
// are expected empty, or 0 for the port, so nothing may be left over from the other form.
struct AddressCase {
    const char* name;
    // Passed to the parser as an argument, so the Windows rules can be tested on other systems
    // too.
    bool windows;
    Kind kind;
    const char* device;  // Serial
    const char* host;    // Tcp
    std::uint16_t port;
};

// What QSerialPort is told to open, or which server is reached: past COM9
// only the \\.\ form opens on Windows.
TEST(PortAddress, NamesMapToTheDeviceOrServerMeant)
{
    // On Windows a COM name with a number from 1 up gets the device prefix and upper case, and one
    // that has the prefix doesn't get it twice. COM0 and COMX pass through unchanged, as COM10
    // does elsewhere. A server address is parsed alike on both: an IPv6 host loses its brackets
    // but keeps its zone, as in fe80::1%eth0.
    for (const AddressCase& c : {
             AddressCase{"COM1", true, Kind::Serial, R"(\\.\COM1)", "", 0},
             AddressCase{"COM10", true, Kind::Serial, R"(\\.\COM10)", "", 0},
             AddressCase{"com12", true, Kind::Serial, R"(\\.\COM12)", "", 0},
             AddressCase{R"(\\.\COM10)", true, Kind::Serial, R"(\\.\COM10)", "", 0},
             AddressCase{"COM0", true, Kind::Serial, "COM0", "", 0},
             AddressCase{"COMX", true, Kind::Serial, "COMX", "", 0},
             AddressCase{"COM10", false, Kind::Serial, "COM10", "", 0},
             AddressCase{"/dev/ttyUSB0", false, Kind::Serial, "/dev/ttyUSB0", "", 0},
             AddressCase{"/dev/serial/by-id/usb-FTDI_A10K3Z-if00-port0", false, Kind::Serial,
                         "/dev/serial/by-id/usb-FTDI_A10K3Z-if00-port0", "", 0},
             AddressCase{"tcp://192.168.1.50:4001", false, Kind::Tcp, "", "192.168.1.50", 4001},
             AddressCase{"tcp://moxa-3.plant.local:950", true, Kind::Tcp, "", "moxa-3.plant.local", 950},
             AddressCase{"tcp://[::1]:4001", false, Kind::Tcp, "", "::1", 4001},
             AddressCase{"tcp://[fe80::1%eth0]:65535", false, Kind::Tcp, "", "fe80::1%eth0", 65535},
         }) {
        const PortAddress a = ParsePortName(c.name, c.windows);
        EXPECT_EQ(a.kind, c.kind) << c.name;
        EXPECT_EQ(a.device, c.device) << c.name;
        EXPECT_EQ(a.host, c.host) << c.name;
        EXPECT_EQ(a.port, c.port) << c.name;
        // An address that parsed must carry no reason for failure.
        EXPECT_EQ(a.problem, "") << c.name;
    }
}

// The reason only: an open that fails names the port before it, as it does
// before the system's own reasons ("Connection refused").
TEST(PortAddress, MalformedServerAddressesSayWhatIsWrong)
{
    struct Case {
        const char* name;
        const char* problem;
    };
    // No colon after the host and a colon with nothing behind it give different reasons. The port
    // must be digits throughout, so a sign or a stray letter is refused. 65536 is one past 16 bits
    // and would become 0 if it were narrowed before the range check. Without brackets, the colons
    // of an IPv6 address can't be told from the one before the port.
    for (const Case& c : {
             Case{"", "no port name"},
             Case{"tcp://host", "no port number after the host"},
             Case{"tcp://:4001", "no host"},
             Case{"tcp://host:", "the port number is not one from 1 to 65535"},
             Case{"tcp://host:0", "the port number is not one from 1 to 65535"},
             Case{"tcp://host:65536", "the port number is not one from 1 to 65535"},
             Case{"tcp://host:40x1", "the port number is not one from 1 to 65535"},
             Case{"tcp://host:+4001", "the port number is not one from 1 to 65535"},
             Case{"tcp://::1:4001", "an IPv6 address goes in brackets, as tcp://[::1]:4001"},
             Case{"tcp://[::1:4001", "an IPv6 address lacks its closing ']'"},
             Case{"tcp://[::1]4001", "no port number after the host"},
             Case{"tcp://[]:4001", "no host"},
         }) {
        const PortAddress a = ParsePortName(c.name, false);
        // Callers can tell a bad name by its kind, without looking at the text.
        EXPECT_EQ(a.kind, Kind::Invalid) << c.name;
        EXPECT_EQ(a.problem, c.problem) << c.name;
    }
}

}  // namespace
}  // namespace tarnov::platform
