// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_ring.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QStringList>

#include "app/builtin_simulator.h"
#include "platform/io/port_directory.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/refreshing_ring.h"
#include "platform/ui/ring.h"

namespace tarnov {
namespace {

// Device, description, manufacturer and serial number, as far as known.
QString PortToolTip(const platform::PortEntry& entry)
{
    QStringList lines;
    const auto add = [&lines](const char* what, const std::string& value) {
        // A fact the system did not give is left out, so the tooltip has no heading with nothing
        // after it.
        if (!value.empty())
            lines << QObject::tr("%1: %2").arg(QString::fromUtf8(what), QString::fromStdString(value));
    };
    add("Device", entry.facts.systemLocation);
    add("Description", entry.facts.description);
    add("Manufacturer", entry.facts.manufacturer);
    add("Serial number", entry.facts.serialNumber);
    // An entry without facts, as the simulated sensor's, shows its label instead.
    if (lines.isEmpty())
        lines << QString::fromStdString(entry.label);
    return platform::PlainToolTip(lines.join(QLatin1Char('\n')));
}

// The typed text names an item of the ring: that item's index, else -1.
int ItemNamed(const QComboBox* ring, const QString& text)
{
    for (int i = 0; i < ring->count(); ++i)
        if (ring->itemText(i) == text)
            return i;
    return -1;
}

// Enter in the ring: a device path typed in is a port of its own; the item
// shown, untouched, is picked again as from the list, which sets it up anew.
void TakeEnter(platform::RefreshingRing* ring)
{
    // Qt sets this flag on the user's edits only and clears it when code sets the text, so false
    // means Enter on the item as shown.
    if (!ring->lineEdit()->isModified()) {
        if (ring->currentIndex() >= 0)
            emit ring->activated(ring->currentIndex());
        return;
    }
    ring->lineEdit()->setModified(false);
    const QString text = ring->lineEdit()->text().trimmed();
    // The match is on the whole item text, such as "2: label"; other text goes on to be added as a
    // port.
    int index = ItemNamed(ring, text);
    if (index < 0) {
        if (text.isEmpty())
            return;
        // The refill rebuilds the items and selects the new number, so the index can only be read
        // after it.
        const int number = platform::AddTypedPort(text.toStdString());
        FillPortRing(ring, number);
        index = ring->currentIndex();
    }
    // Setting the index does not emit activated, which Qt keeps for picks by the user.
    ring->setCurrentIndex(index);
    emit ring->activated(index);  // as a pick from the list
}

}  // namespace

void SetUpPortDirectory(const PortChoice& choice, BuiltInSimulator& simulator)
{
    std::vector<platform::PortEntry> entries;
    // The entries keep these callbacks after this function returns, so the simulator must outlive
    // the directory.
    const auto simulatorEntry = [&simulator](int number) {
        return platform::PortEntry{number,     "Simulated sensor (built-in)",
                                   [&simulator] { return simulator.RunningDevicePath(); },
                                   false,      false,
                                   {},         [&simulator] { return simulator.DevicePath(); }};
    };
    // With both set, simulate wins and the device is not made port 1.
    if (choice.simulate) {
        entries.push_back(simulatorEntry(1));
    } else if (!choice.device.empty()) {
        // A copy, because the callback below outlives the reference to choice.
        const std::string device = choice.device;
        entries.push_back(platform::PortEntry{1, device, [device] { return device; }, true, false,
                                              {device, device, {}, {}, {}}});
    }
    // With a port 1 chosen above, the serial ports count from 2; otherwise from 1.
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
        // Port 2 reads "2: label"; the simulated sensor shows its number only when it is port 1,
        // not as 10000.
        const QString label = QString::fromStdString(entry.label);
        items.emplace_back(entry.number, entry.number == kSimulatorPortNumber
                                             ? label
                                             : QObject::tr("%1: %2").arg(entry.number).arg(label));
    }
    platform::SetRingItems(ring, items);
    for (const auto& entry : platform::PortDirectory())
        ring->setItemData(ring->findData(entry.number), PortToolTip(entry), Qt::ToolTipRole);
    platform::SetRingValue(ring, current);
}

void MakePortRingLive(platform::RefreshingRing* ring)
{
    // The number selected is read before the refill and selected again after it, so the choice
    // does not depend on its place in the list.
    ring->beforePopup = [ring] {
        platform::RefreshSystemPorts();
        FillPortRing(ring, platform::GetRingValue(ring));
    };
    // This comes first: a ring that is not editable has no line edit for the calls below.
    ring->setEditable(true);
    // Otherwise Qt would insert typed text as an item by itself, with no port number behind it.
    ring->setInsertPolicy(QComboBox::NoInsert);
    // The default completer could turn a typed path into the text of an existing item.
    ring->setCompleter(nullptr);
    ring->lineEdit()->setPlaceholderText(QObject::tr("or type a device path"));
    QObject::connect(ring->lineEdit(), &QLineEdit::returnPressed, ring, [ring] { TakeEnter(ring); });
}

}  // namespace tarnov
