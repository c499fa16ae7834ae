// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/port_directory.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace tarnov::platform {
namespace {

std::vector<PortEntry>& Directory()
{
    static std::vector<PortEntry> entries;
    return entries;
}

std::string LabelFor(const QSerialPortInfo& info)
{
    const QString description = info.description();
    if (description.isEmpty())
        return info.portName().toStdString();
    return (info.portName() + QStringLiteral(" \u2013 ") + description).toStdString();
}

}  // namespace

void SetPortDirectory(std::vector<PortEntry> entries)
{
    Directory() = std::move(entries);
}

const std::vector<PortEntry>& PortDirectory()
{
    return Directory();
}

const PortEntry* FindPort(int number)
{
    const auto& entries = Directory();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [number](const PortEntry& e) { return e.number == number; });
    return found == entries.end() ? nullptr : &*found;
}

std::vector<PortEntry> SystemSerialPorts(int firstNumber, const std::vector<std::string>& exclude)
{
    std::vector<PortEntry> ports;
    int number = firstNumber;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const std::string device = info.systemLocation().toStdString();
        if (std::find(exclude.begin(), exclude.end(), device) != exclude.end())
            continue;
        ports.push_back({number++, LabelFor(info), [device] { return device; }, true});
    }
    return ports;
}

}  // namespace tarnov::platform
