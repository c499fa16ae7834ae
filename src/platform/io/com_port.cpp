// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/com_port.h"

#include "platform/io/deadline.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <cerrno>
#include <cstring>
#endif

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

// Why the device behind an open port is gone for good, or "" while it is
// still there. A busy line also raises errors (QSerialPort counts a read or
// write that would block, EAGAIN, as a ResourceError, the same as a device
// that vanished), so the device itself is asked: a line that hung up (a USB
// adapter pulled, the far side of a pty closed; QSerialPort reports the pty's
// hang-up as a ReadError), a descriptor no longer valid, or a device node
// that went away.
std::string WhyGone(QSerialPort& serial, const std::string& location)
{
#ifdef Q_OS_UNIX
    pollfd line{static_cast<int>(serial.handle()), POLLIN, 0};
    if (::poll(&line, 1, 0) > 0) {
        if ((line.revents & POLLNVAL) != 0)
            return "the port's descriptor is no longer valid";
        if ((line.revents & (POLLHUP | POLLERR)) != 0)
            return "the device hung up";
    }
    struct stat node {};
    if (!location.empty() && ::stat(location.c_str(), &node) != 0 && (errno == ENOENT || errno == ENODEV))
        return "the device was removed";
#else
    Q_UNUSED(serial);
    Q_UNUSED(location);
#endif
    return {};
}

// Holds the open device for this program alone, whatever name or link it
// was opened by: QSerialPort's lock file is named after the name it was
// given, so a link to the same device would open it again. A lock on the
// device itself refuses every other program of ours (root too), and
// exclusive mode refuses any other opener but root. "" when held, else why not.
std::string HoldExclusively(QSerialPort& serial)
{
#ifdef Q_OS_UNIX
    const int fd = static_cast<int>(serial.handle());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? "the device is in use by another program" : std::strerror(errno);
    ::ioctl(fd, TIOCEXCL);
#else
    Q_UNUSED(serial);  // a COM port opens for one program only anyway
#endif
    return {};
}

// Where QSerialPort finds a port name: a bare name lives in /dev.
std::string SystemLocation(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '.')
        return name;
    return "/dev/" + name;
}

}  // namespace

ComPort::ComPort(int number, LostReporter reportLost)
    : number_(number), reportLost_(reportLost), serial_(new QSerialPort(QCoreApplication::instance()))
{
    QObject::connect(serial_, &QSerialPort::readyRead, serial_, [this] { onReadyRead(); });
    QObject::connect(serial_, &QSerialPort::errorOccurred, serial_,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

ComPort::~ComPort()
{
    // Normally the application object has deleted it already.
    delete serial_.data();
}

bool ComPort::open(const std::string& path)
{
    lastError_.clear();
    lostReason.clear();
    location_ = SystemLocation(path);
    serial_->setPortName(QString::fromStdString(path));
    if (serial_->open(QIODevice::ReadWrite)) {
        lastError_ = HoldExclusively(*serial_);
        if (lastError_.empty())
            return true;
        serial_->close();
        return false;
    }
    if (lastError_.empty())
        lastError_ = serial_->errorString().toStdString();
    return false;
}

void ComPort::close()
{
    if (!isOpen())
        return;
    bytesConsumed_ += serial_->bytesAvailable();
    serial_->close();
}

qint64 ComPort::bytesWaiting()
{
    if (!isOpen())
        return 0;
    // Take in what the device holds now, without waiting, so that the count
    // is true also where no event processing has read the device.
    FlagScope blocking(inBlockingWait_);
    serial_->waitForReadyRead(0);
    return serial_->bytesAvailable();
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
    while (serial_->bytesAvailable() < count && waitForInput(deadline)) {
    }
    return bytesWaiting();
}

void ComPort::discardInput()
{
    bytesConsumed_ += serial_->bytesAvailable();
    serial_->clear(QSerialPort::Input);
    if (!isOpen())
        return;  // the clear found the device gone, and closed the port
    // A full queue has stopped QSerialPort's reading of the device, and only
    // a read starts it again; this one finds the queue empty.
    char none = 0;
    serial_->read(&none, 1);
}

qint64 ComPort::write(const char* buffer, qint64 count)
{
    const qint64 written = serial_->write(buffer, count);
    if (written > 0)
        serial_->flush();
    return written;
}

void ComPort::discardOutput()
{
    serial_->clear(QSerialPort::Output);
}

// Sleeps in poll() on the device until bytes arrive or the deadline passes;
// false when nothing came (or the port failed, or its buffer is full).
bool ComPort::waitForInput(double deadline)
{
    const int milliseconds = MillisecondsUntil(deadline);
    if (!isOpen() || milliseconds <= 0)
        return false;
    FlagScope blocking(inBlockingWait_);
    return serial_->waitForReadyRead(milliseconds);
}

qint64 ComPort::readWaiting(char* buffer, qint64 count)
{
    if (!isOpen())
        return 0;
    const qint64 got = std::max<qint64>(serial_->read(buffer, count), 0);
    bytesConsumed_ += static_cast<std::uint64_t>(got);
    return got;
}

std::uint64_t ComPort::bytesReceived() const
{
    return bytesConsumed_ + static_cast<std::uint64_t>(isOpen() ? serial_->bytesAvailable() : 0);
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
    // QSerialPort does not announce bytes that arrive while its readyRead is
    // being handled; give them a notice of their own.
    if (bytesReceived() > before)
        queueReceiveEvent();
}

void ComPort::queueReceiveEvent()
{
    if (receiveEventQueued_)
        return;
    receiveEventQueued_ = true;
    QMetaObject::invokeMethod(
        serial_,
        [this] {
            receiveEventQueued_ = false;
            deliverReceiveEvent();
        },
        Qt::QueuedConnection);
}

bool ComPort::wantsReceiveEvent() const
{
    return isOpen() && receive_.callback != nullptr && (receive_.eventMask & kEventReceiveCount) != 0 &&
           serial_->bytesAvailable() >= std::max(receive_.notifyCount, 1);
}

void ComPort::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    lastError_ = serial_->errorString().toStdString();
    if (serial_->isOpen()) {
        const std::string gone = WhyGone(*serial_, location_);
        if (!gone.empty())
            loseDevice(gone);  // errorString() may be a stale errno here
        else if (error == QSerialPort::ResourceError)
            // A read that would block has stopped QSerialPort's reading of
            // the device; the device is there, so read on.
            serial_->setReadBufferSize(serial_->readBufferSize());
    }
    // The services report through their results; QSerialPort would keep the
    // error until cleared.
    serial_->clearError();
}

// The device is gone for good: close at once, since an open port keeps
// raising the error, and report from the event loop, like every callback.
void ComPort::loseDevice(const std::string& reason)
{
    lostReason = reason;
    close();
    QMetaObject::invokeMethod(
        serial_, [report = reportLost_, number = number_, reason] { report(number, reason); },
        Qt::QueuedConnection);
}

}  // namespace tarnov::platform
