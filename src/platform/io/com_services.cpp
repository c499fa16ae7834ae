// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/com_services.h"

#include "platform/io/com_port.h"
#include "platform/io/line_settings.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"

#include <algorithm>
#include <map>
#include <memory>

namespace tarnov::platform {
namespace {

PortLostHandler& LostHandler()
{
    static PortLostHandler handler;
    return handler;
}

void ReportLost(int port, const std::string& reason)
{
    const PortLostHandler handler = LostHandler();  // the handler may replace itself
    if (handler)
        handler(port, reason);
}

std::map<int, std::unique_ptr<ComPort>>& Ports()
{
    static std::map<int, std::unique_ptr<ComPort>> ports;
    return ports;
}

// Made on first use and kept while the program runs: a caller nested inside
// a wait on a port may still use it after another callback closed it.
ComPort& PortFor(int number)
{
    auto& slot = Ports()[number];
    if (!slot)
        slot = std::make_unique<ComPort>(number, ReportLost);
    return *slot;
}

ComPort* KnownPort(int number)
{
    const auto found = Ports().find(number);
    return found == Ports().end() ? nullptr : found->second.get();
}

ComPort* OpenPort(int number)
{
    ComPort* com = KnownPort(number);
    return com != nullptr && com->isOpen() ? com : nullptr;
}

int NotOpenResult(int number)
{
    return number < 1 ? kErrInvalidPort : kErrPortNotOpen;
}

struct Resolution {
    int result = 0;
    std::string device;  // when result is 0
    std::string reason;  // otherwise
};

// A number the directory does not hold. Where the machine has serial ports
// it is simply not one of them. Where it has none, the user has no serial
// port to pick at all, whatever devices the program listed of its own (the
// simulator, a device from the command line), and "No serial port found"
// says so better than "Invalid port number".
Resolution NoEntryFor(int port)
{
    const auto& entries = PortDirectory();
    if (std::any_of(entries.begin(), entries.end(), [](const PortEntry& e) { return e.systemPort; }))
        return {kErrInvalidPort, {}, "no serial port has number " + std::to_string(port)};
    return {kErrNoSerialPorts, {}, "this machine has no serial port"};
}

// The device to open: the name given, else the directory's entry, asked now
// (the simulator's pty exists only once it runs). A device the program
// serves itself is opened only as its own port: under another name its
// replies would pass for a real sensor's.
Resolution ResolveDevice(int port, const std::string& deviceName)
{
    if (!deviceName.empty())
        return {0, deviceName, {}};
    const PortEntry* entry = FindPort(port);
    if (entry == nullptr)
        return NoEntryFor(port);
    std::string device = entry->start ? entry->start() : entry->device ? entry->device() : std::string();
    if (device.empty())
        return {kErrCannotOpen, {}, entry->label + " has no device now"};
    if (!entry->start && IsOwnDevice(device))
        return {kErrCannotOpen, {}, device + " is the line of this program's own simulated sensor"};
    return {0, std::move(device), {}};
}

int Fail(ComPort& com, int result, std::string reason)
{
    com.lastOpenError = std::move(reason);
    return result;
}

}  // namespace

int OpenComConfig(int port, const std::string& deviceName, long baud, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int /*outputQueueSize: QSerialPort's grows as needed*/)
{
    if (port < 1)
        return kErrInvalidPort;
    ComPort& com = PortFor(port);
    com.close();
    com.setReceiveCallback({});
    com.timeLimit = ComPort::kDefaultTimeLimit;

    const Resolution target = ResolveDevice(port, deviceName);
    if (target.result != 0)
        return Fail(com, target.result, target.reason);
    const auto settings = MakeLineSettings(baud, parity, dataBits, stopBits);
    if (!settings)
        return Fail(com, kErrInvalidParameter, "unsupported line settings");
    if (!com.open(target.device))
        return Fail(com, kErrCannotOpen, target.device + ": " + com.lastError());
    if (!com.line().applySettings(*settings)) {
        const std::string reason = target.device + ": " + com.lastError();
        com.close();
        return Fail(com, kErrInvalidParameter, reason);
    }
    com.line().setInputQueueSize(std::max(inputQueueSize, 0));
    com.device = target.device;
    com.lastOpenError.clear();
    return 0;
}

int CloseCom(int port)
{
    if (ComPort* com = KnownPort(port))
        com->close();
    return 0;
}

int ComWrt(int port, const char* buffer, int count)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    if (count < 0)
        return kErrInvalidParameter;
    return com->write(buffer, count) < 0 ? kErrIo : count;
}

int ComRd(int port, char* buffer, int count)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    if (count <= 0)
        return 0;
    return static_cast<int>(com->read(buffer, count, Timer() + com->timeLimit));
}

int GetInQLen(int port)
{
    ComPort* com = OpenPort(port);
    return com == nullptr ? NotOpenResult(port) : static_cast<int>(com->bytesWaiting());
}

int FlushInQ(int port)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    com->discardInput();
    return 0;
}

int FlushOutQ(int port)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    com->discardOutput();
    return 0;
}

int SetComTime(int port, double seconds)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    if (seconds < 0)
        return kErrInvalidParameter;
    com->timeLimit = seconds;
    return 0;
}

int SetCTSMode(int port, int mode)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    return com->line().setHardwareHandshake(mode != 0) ? 0 : kErrInvalidParameter;
}

// The event character and output-empty events are never delivered, so the
// event character has no use here.
int InstallComCallback(int port, int eventMask, int notifyCount, int /*eventCharacter*/,
                       ComCallback callback, void* data)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    if (eventMask == 0 || callback == nullptr)
        com->setReceiveCallback({});
    else
        com->setReceiveCallback({eventMask, notifyCount, callback, data});
    return 0;
}

int WaitForInQLen(int port, int count, double deadline)
{
    ComPort* com = OpenPort(port);
    if (com == nullptr)
        return NotOpenResult(port);
    const qint64 waiting = com->waitForBytes(count, deadline);
    return com->isOpen() ? static_cast<int>(waiting) : kErrPortNotOpen;
}

bool IsComOpen(int port)
{
    return OpenPort(port) != nullptr;
}

std::string ComDevice(int port)
{
    const ComPort* com = KnownPort(port);
    return com == nullptr ? std::string() : com->device;
}

std::string LastOpenError(int port)
{
    const ComPort* com = KnownPort(port);
    return com == nullptr ? std::string() : com->lastOpenError;
}

std::string LostReason(int port)
{
    const ComPort* com = KnownPort(port);
    return com == nullptr ? std::string() : com->lostReason;
}

void SetPortLostHandler(PortLostHandler handler)
{
    LostHandler() = std::move(handler);
}

}  // namespace tarnov::platform
