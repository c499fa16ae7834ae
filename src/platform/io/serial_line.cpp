// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/serial_line.h"

#include <QCoreApplication>

#include "platform/io/port_address.h"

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
    if (name.empty() || name.front() == '/' || name.front() == '.' || name.front() == '\\')
        return name;
    return "/dev/" + name;
}

}  // namespace

SerialLine::SerialLine() : serial_(new QSerialPort(QCoreApplication::instance()))
{
    QObject::connect(serial_, &QSerialPort::readyRead, serial_, [this] {
        if (onReadyRead)
            onReadyRead();
    });
    QObject::connect(serial_, &QSerialPort::errorOccurred, serial_,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

SerialLine::~SerialLine()
{
    // Normally the application object has deleted it already.
    delete serial_.data();
}

std::string SerialLine::open(const std::string& device)
{
    lastError_.clear();
    location_ = SystemLocation(device);
    serial_->setPortName(QString::fromStdString(ParsePortName(device, kWindowsPortNames).device));
    if (serial_->open(QIODevice::ReadWrite)) {
        lastError_ = HoldExclusively(*serial_);
        if (lastError_.empty())
            return {};
        serial_->close();
        return lastError_;
    }
    if (lastError_.empty())
        lastError_ = serial_->errorString().toStdString();
    return lastError_;
}

void SerialLine::close()
{
    if (serial_ && serial_->isOpen())
        serial_->close();
}

bool SerialLine::applySettings(const LineSettings& settings)
{
    return ApplyLineSettings(*serial_, settings);
}

bool SerialLine::setHardwareHandshake(bool on)
{
    return serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

void SerialLine::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    lastError_ = serial_->errorString().toStdString();
    if (serial_->isOpen()) {
        const std::string gone = WhyGone(*serial_, location_);
        if (!gone.empty()) {
            if (onLost)
                onLost(gone);  // errorString() may be a stale errno here
        } else if (error == QSerialPort::ResourceError) {
            // A read that would block has stopped QSerialPort's reading of
            // the device; the device is there, so read on.
            serial_->setReadBufferSize(serial_->readBufferSize());
        }
    }
    // The services report through their results; QSerialPort would keep the
    // error until cleared.
    serial_->clearError();
}

}  // namespace tarnov::platform
