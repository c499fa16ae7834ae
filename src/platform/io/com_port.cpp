// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/com_port.h"

#include "platform/io/deadline.h"
#include "platform/io/port_address.h"
#include "platform/io/serial_line.h"
#include "platform/io/tcp_line.h"

#include <QMetaObject>

#include <algorithm>

namespace tarnov::platform {
namespace {

// Sets a flag for the life of a scope and restores it afterwards.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

}  // namespace

ComPort::ComPort(int number, LostReporter reportLost) : number_(number), reportLost_(reportLost) {}

ComPort::~ComPort() = default;

LineDevice& ComPort::lineFor(const std::string& path)
{
    std::unique_ptr<LineDevice>& slot = IsTcpPortName(path) ? tcp_ : serial_;
    if (!slot) {
        if (IsTcpPortName(path))
            slot = std::make_unique<TcpLine>();
        else
            slot = std::make_unique<SerialLine>();
        slot->onReadyRead = [this, line = slot.get()] {
            if (line == line_)
                onReadyRead();
        };
        slot->onLost = [this, line = slot.get()](const std::string& reason) {
            if (line == line_)
                loseDevice(reason);
        };
    }
    return *slot;
}

bool ComPort::open(const std::string& path)
{
    lastError_.clear();
    lostReason.clear();
    // The port is not open until the device is: opening a network server
    // processes events, and nothing run meanwhile may use the line.
    line_ = nullptr;
    LineDevice& line = lineFor(path);
    opening_ = &line;
    lastError_ = line.open(path);
    opening_ = nullptr;
    if (!lastError_.empty())
        return false;
    line_ = &line;
    return true;
}

void ComPort::close()
{
    if (opening_ != nullptr)
        opening_->close();  // calls the open off
    if (!isOpen())
        return;
    bytesConsumed_ += static_cast<std::uint64_t>(bytesBuffered());
    line_->close();
}

qint64 ComPort::bytesWaiting()
{
    if (!isOpen())
        return 0;
    // Take in what the device holds now, without waiting, so that the count
    // is true also where no event processing has read the device.
    FlagScope blocking(inBlockingWait_);
    line_->waitForReadyRead(0);
    return bytesBuffered();
}

qint64 ComPort::read(char* buffer, qint64 count, double deadline)
{
    qint64 done = readWaiting(buffer, count);
    while (done < count && waitForInput(deadline))
        done += readWaiting(buffer + done, count - done);
    return done;
}

qint64 ComPort::waitForBytes(qint64 count, double deadline)
{
    while (bytesBuffered() < count && waitForInput(deadline)) {
    }
    return bytesWaiting();
}

void ComPort::discardInput()
{
    bytesConsumed_ += static_cast<std::uint64_t>(bytesBuffered());
    line_->clearInput();
    if (!isOpen())
        return;  // the clear found the device gone, and closed the port
    // A full queue has stopped the reading of the device, and only a read
    // starts it again; this one finds the queue empty.
    char none = 0;
    line_->io().read(&none, 1);
}

qint64 ComPort::write(const char* buffer, qint64 count)
{
    const qint64 written = line_->io().write(buffer, count);
    if (written > 0 && isOpen())
        line_->flush();
    return written;
}

void ComPort::discardOutput()
{
    line_->clearOutput();
}

// Sleeps in poll() on the device until bytes arrive or the deadline passes;
// false when nothing came (or the port failed, or its buffer is full).
bool ComPort::waitForInput(double deadline)
{
    const int milliseconds = MillisecondsUntil(deadline);
    if (!isOpen() || milliseconds <= 0)
        return false;
    FlagScope blocking(inBlockingWait_);
    return line_->waitForReadyRead(milliseconds);
}

qint64 ComPort::readWaiting(char* buffer, qint64 count)
{
    if (!isOpen())
        return 0;
    const qint64 got = std::max<qint64>(line_->io().read(buffer, count), 0);
    bytesConsumed_ += static_cast<std::uint64_t>(got);
    return got;
}

std::uint64_t ComPort::bytesReceived() const
{
    return bytesConsumed_ + static_cast<std::uint64_t>(bytesBuffered());
}

void ComPort::onReadyRead()
{
    // A blocking wait reads the device too; the callback still belongs to
    // event processing.
    if (inBlockingWait_)
        queueReceiveEvent();
    else
        deliverReceiveEvent();
}

void ComPort::deliverReceiveEvent()
{
    if (inCallback_ || !wantsReceiveEvent())
        return;
    const std::uint64_t before = bytesReceived();
    {
        FlagScope running(inCallback_);
        receive_.callback(number_, kEventReceiveCount, receive_.data);
    }
    // The device does not announce bytes that arrive while its readyRead is
    // being handled; give them a notice of their own.
    if (bytesReceived() > before)
        queueReceiveEvent();
}

void ComPort::queueReceiveEvent()
{
    if (receiveEventQueued_ || line_ == nullptr)
        return;
    receiveEventQueued_ = true;
    QMetaObject::invokeMethod(
        &line_->io(),
        [this] {
            receiveEventQueued_ = false;
            deliverReceiveEvent();
        },
        Qt::QueuedConnection);
}

bool ComPort::wantsReceiveEvent() const
{
    return isOpen() && receive_.callback != nullptr && (receive_.eventMask & kEventReceiveCount) != 0 &&
           bytesBuffered() >= std::max(receive_.notifyCount, 1);
}

// The device is gone for good: close at once, since an open port keeps
// raising the error, and report from the event loop, like every callback.
void ComPort::loseDevice(const std::string& reason)
{
    if (!isOpen())
        return;
    lostReason = reason;
    close();
    QMetaObject::invokeMethod(
        &line_->io(), [report = reportLost_, number = number_, reason] { report(number, reason); },
        Qt::QueuedConnection);
}

}  // namespace tarnov::platform
