// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_ring.h"

#include <QComboBox>
#include <QObject>

#include "app/builtin_simulator.h"
#include "platform/io/port_directory.h"
#include "platform/ui/ring.h"

namespace tarnov {

void SetUpPortDirectory(const PortChoice& choice, BuiltInSimulator& simulator)
{
    std::vector<platform::PortEntry> entries;
    const auto simulatorEntry = [&simulator](int number) {
        return platform::PortEntry{number, "Simulated sensor (built-in)",
                                   [&simulator] { return simulator.DevicePath(); }, false};
    };
    if (choice.simulate) {
        entries.push_back(simulatorEntry(1));
    } else if (!choice.device.empty()) {
        const std::string device = choice.device;
        entries.push_back(platform::PortEntry{1, device, [device] { return device; }, true});
    }
    const int first = static_cast<int>(entries.size()) + 1;
    for (auto& entry : platform::SystemSerialPorts(first, {choice.device}))
        entries.push_back(std::move(entry));
    if (!choice.simulate)
        entries.push_back(simulatorEntry(kSimulatorPortNumber));
    platform::SetPortDirectory(std::move(entries));
}

void FillPortRing(QComboBox* ring, int current)
{
    platform::RingItems items;
    for (const auto& entry : platform::PortDirectory()) {
        const QString label = QString::fromStdString(entry.label);
        items.emplace_back(entry.number, entry.number == kSimulatorPortNumber
                                             ? label
                                             : QObject::tr("%1: %2").arg(entry.number).arg(label));
    }
    platform::SetRingItems(ring, items);
    platform::SetRingValue(ring, current);
}

}  // namespace tarnov
