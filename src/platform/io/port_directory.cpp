// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/port_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

#include "platform/io/port_address.h"

namespace tarnov::platform {
namespace {

// Keeps one process-wide table of port numbers and their devices, and rebuilds the part of it that
// comes from enumeration. A refresh drops the enumerated entries, finds the first free number and
// the devices still listed, then gathers ports from QSerialPortInfo and the link folder, numbers
// them and merges them in. Entries not marked enumerated survive that. Table and folder are shared
// without a lock, so callers must stay on one thread, and a new link folder shows only after the
// next refresh.
std::vector<PortEntry>& Directory()
{
    static std::vector<PortEntry> entries;
    return entries;
}

std::string& LinkFolder()
{
    static std::string folder;
    return folder;
}

std::string LabelFor(const PortFacts& facts)
{
    if (facts.description.empty())
        return facts.portName;
    return facts.portName + " \u2013 " + facts.description;
}

PortFacts FactsOf(const QSerialPortInfo& info)
{
    return {info.portName().toStdString(), info.systemLocation().toStdString(),
            info.description().toStdString(), info.manufacturer().toStdString(),
            info.serialNumber().toStdString()};
}

// The target a path stands for, so a link to an enumerated port is not listed twice.
QString Resolved(const std::string& path)
{
    // canonicalFilePath() is empty for a path that does not exist, so such a path is compared by
    // its own text.
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    return canonical.isEmpty() ? QString::fromStdString(path) : canonical;
}

void AddLinkFolderPorts(std::vector<PortFacts>& ports)
{
    // QDir takes an empty path as the working directory, whose files would then be listed as
    // ports.
    if (LinkFolder().empty())
        return;
    const QDir folder(QString::fromStdString(LinkFolder()));
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!link.exists())
            continue;  // a dangling link: its device is gone
        const std::string path = link.absoluteFilePath().toStdString();
        const QString target = Resolved(path);
        // Links added earlier in this loop are compared too, so of two links to one device only
        // the first by name is listed.
        if (std::any_of(ports.begin(), ports.end(), [&](const PortFacts& p) { return Resolved(p.systemLocation) == target; }))
            continue;
        ports.push_back({link.fileName().toStdString(), path, "link to " + target.toStdString(), {}, {}});
    }
}

std::vector<PortFacts> PortsNow(const std::vector<std::string>& exclude)
{
    std::vector<PortFacts> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(FactsOf(info));
    AddLinkFolderPorts(ports);
    // Must follow the links: one that points to an excluded enumerated port was already dropped as
    // its duplicate and cannot bring it back under another name.
    std::erase_if(ports, [&exclude](const PortFacts& p) {
        return std::find(exclude.begin(), exclude.end(), p.systemLocation) != exclude.end();
    });
    return ports;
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

// The pointer leads into the table itself, so do not keep it across a refresh, an added port or a
// new directory. An unknown number gives nullptr.
const PortEntry* FindPort(int number)
{
    const auto& entries = Directory();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [number](const PortEntry& e) { return e.number == number; });
    return found == entries.end() ? nullptr : &*found;
}

std::vector<PortEntry> SystemSerialPorts(int firstNumber, const std::vector<std::string>& exclude)
{
    const std::vector<PortFacts> facts = PortsNow(exclude);
    std::vector<std::string> names;
    for (const PortFacts& f : facts)
        names.push_back(f.portName);
    const std::vector<int> numbers = NumberPorts(names, kWindowsPortNames, firstNumber);
    std::vector<PortEntry> ports;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        // Copied into the lambda, because facts is gone once this function returns.
        const std::string device = facts[i].systemLocation;
        ports.push_back({numbers[i], LabelFor(facts[i]), [device] { return device; }, true, true, facts[i]});
    }
    return ports;
}

void RefreshSystemPorts()
{
    auto& entries = Directory();
    std::erase_if(entries, [](const PortEntry& e) { return e.enumerated; });
    // With entries 1 and 1001 kept, counting starts at 2: typed ports do not push it up. With
    // nothing kept it starts at 1.
    int first = 1;
    std::vector<std::string> kept;
    for (const PortEntry& e : entries) {
        if (e.number < kFirstTypedPortNumber)
            first = std::max(first, e.number + 1);
        // Calling an empty std::function would throw.
        if (e.device)
            kept.push_back(e.device());
    }
    for (PortEntry& port : SystemSerialPorts(first, kept))
        entries.push_back(std::move(port));
    std::sort(entries.begin(), entries.end(), [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
}

bool IsOwnDevice(const std::string& path)
{
    const QString target = Resolved(path);
    return std::any_of(Directory().begin(), Directory().end(), [&target](const PortEntry& e) {
        if (!e.start || !e.device)
            return false;
        const std::string own = e.device();
        // An entry not yet started may give an empty path, which must not match an empty argument.
        return !own.empty() && Resolved(own) == target;
    });
}

int AddTypedPort(const std::string& device)
{
    auto& entries = Directory();
    int number = kFirstTypedPortNumber;
    for (const PortEntry& e : entries) {
        // Compared as plain text, enumerated entries included: a link to a listed device still
        // gets an entry of its own.
        if (e.device && e.device() == device)
            return e.number;
        if (e.number >= kFirstTypedPortNumber && e.number < kFirstTypedPortNumber + 1000)
            number = std::max(number, e.number + 1);
    }
    PortFacts facts{device, device, {}, {}, {}};
    entries.push_back({number, device, [device] { return device; }, true, false, facts});
    std::sort(entries.begin(), entries.end(), [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    return number;
}

void SetDeviceLinkFolder(const std::string& folder)
{
    LinkFolder() = folder;
}

}  // namespace tarnov::platform
