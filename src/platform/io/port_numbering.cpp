// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/port_numbering.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace tarnov::platform {
namespace {

// n for "COMn" (any case, n from 1), else 0.
int ComNumber(const std::string& name)
{
    // The shortest match, "COM1", has four characters; this also keeps the indexing below in
    // range.
    if (name.size() < 4)
        return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return 0;
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data() + 3, end, number);
    // "COM3a" stops before the end and a number too large for int sets the error; both give 0.
    if (error != std::errc{} || rest != end || number < 1)
        return 0;
    return number;
}

}  // namespace

std::vector<int> NumberPorts(const std::vector<std::string>& portNames, bool isWindows, int firstNumber)
{
    std::vector<int> numbers(portNames.size(), 0);
    if (!isWindows) {
        for (std::size_t i = 0; i < portNames.size(); ++i)
            numbers[i] = firstNumber + static_cast<int>(i);
        return numbers;
    }
    std::set<int> used;
    for (std::size_t i = 0; i < portNames.size(); ++i) {
        const int com = ComNumber(portNames[i]);
        // A repeated COM number fails to insert, so the later port stays at 0 and is numbered
        // below.
        if (com >= firstNumber && used.insert(com).second)
            numbers[i] = com;
    }
    // For COM1, COM5 and "X" with firstNumber 2, COM5 keeps 5, then COM1 gets 6 and "X" gets 7.
    int next = std::max(firstNumber, used.empty() ? firstNumber : *used.rbegin() + 1);
    for (int& number : numbers)
        if (number == 0)
            number = next++;
    return numbers;
}

bool SameAdapter(const PortFacts& a, const PortFacts& b)
{
    // Two different serial numbers settle it as false, even at the same location.
    if (!a.serialNumber.empty() && !b.serialNumber.empty())
        return a.serialNumber == b.serialNumber;
    return !a.systemLocation.empty() && a.systemLocation == b.systemLocation;
}

}  // namespace tarnov::platform
