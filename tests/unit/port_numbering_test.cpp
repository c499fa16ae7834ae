// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/port_numbering.h"

namespace tarnov::platform {
namespace {

// Checks two decisions about serial ports: which number each port gets, and whether two
// descriptions mean the same adapter. NumberPorts works on the whole list at once, since on
// Windows the number of an odd name depends on the COM numbers of the others. SameAdapter compares
// two PortFacts and must give the same answer in either order.
struct NumberingCase {
    const char* name;
    std::vector<std::string> portNames;
    bool windows;
    int firstNumber;
    // Entry i belongs to portNames[i]; the ports keep their order even when the numbers do not
    // rise.
    std::vector<int> numbers;
};

TEST(PortNumberingTest, WindowsNumbersByComNameElsewhereByOrder)
{
    // On Windows the COM numbers are settled first, and the leftover names count on from the
    // highest. With COM5, CNCA0 and COM2, CNCA0 gets 6. A COM number below firstNumber is already
    // taken, so with firstNumber 2, COM1 moves to 3 while COM2 keeps 2.
    const NumberingCase cases[] = {
        {"Linux counts in order", {"ttyS0", "ttyUSB0", "ttyACM3"}, false, 1, {1, 2, 3}},
        {"Linux after a device from the command line", {"ttyS0", "ttyUSB0"}, false, 2, {2, 3}},
        {"Linux takes a COM name as any other", {"COM7", "ttyS0"}, false, 1, {1, 2}},
        {"Windows COMn is n", {"COM3", "COM1", "COM12"}, true, 1, {3, 1, 12}},
        {"Windows COM name in any case", {"com4"}, true, 1, {4}},
        {"Windows COM1 taken by the command line", {"COM1", "COM2"}, true, 2, {3, 2}},
        {"Windows odd names follow the highest", {"COM5", "CNCA0", "COM2"}, true, 1, {5, 6, 2}},
        {"Windows the same COM twice", {"COM3", "COM3"}, true, 1, {3, 4}},
        {"Windows COM0 and COMx are no COM numbers", {"COM0", "COMx", "COM"}, true, 1, {1, 2, 3}},
        {"Windows digits with a tail", {"COM2a", "COM2"}, true, 1, {3, 2}},
        {"no ports", {}, true, 1, {}},
    };
    for (const NumberingCase& c : cases)
        EXPECT_EQ(NumberPorts(c.portNames, c.windows, c.firstNumber), c.numbers) << c.name;
}

struct AdapterCase {
    const char* name;
    PortFacts a;
    PortFacts b;
    bool same;
};

TEST(PortNumberingTest, SameAdapterBySerialNumberElseByLocation)
{
    const PortFacts ftdi{"ttyUSB0", "/dev/ttyUSB0", "FT232R", "FTDI", "A10K3Z"};
    PortFacts ftdiMoved = ftdi;
    ftdiMoved.portName = "ttyUSB1";
    ftdiMoved.systemLocation = "/dev/ttyUSB1";
    PortFacts otherFtdi = ftdi;
    otherFtdi.serialNumber = "B20X1Q";
    const PortFacts builtIn{"ttyS0", "/dev/ttyS0", "", "", ""};
    const PortFacts link{"sensor", "/run/ports/sensor", "", "", ""};
    // Has the name and location of ftdi but no serial number, so only the place can match.
    const PortFacts bareAtFtdiPlace{"ttyUSB0", "/dev/ttyUSB0", "", "", ""};

    // Serial numbers decide only if both sides have one. An empty location is no match, so two
    // blank PortFacts are not the same adapter.
    const AdapterCase cases[] = {
        {"same serial number, another device name", ftdi, ftdiMoved, true},
        {"another serial number at the same place", ftdi, otherFtdi, false},
        {"no serial numbers, same place", builtIn, builtIn, true},
        {"no serial numbers, other places", builtIn, link, false},
        {"one serial number: the place decides", ftdi, bareAtFtdiPlace, true},
        {"nothing known", PortFacts{}, PortFacts{}, false},
    };
    for (const AdapterCase& c : cases) {
        EXPECT_EQ(SameAdapter(c.a, c.b), c.same) << c.name;
        // The table lists each pair in one order only; this covers the other.
        EXPECT_EQ(SameAdapter(c.b, c.a), c.same) << c.name << ", the other way round";
    }
}

}  // namespace
}  // namespace tarnov::platform
