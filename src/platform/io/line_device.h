// SPDX-License-Identifier: GPL-3.0-or-later
// What a port is made of below the serial services: a serial port or a
// connection to a network serial server, both a QIODevice. Each tells of
// new bytes and of its loss; the port above holds the queues' rules.
// Private to src/platform/io.
#pragma once

#include <QIODevice>

#include <functional>
#include <string>

#include "platform/io/line_settings.h"

namespace tarnov::platform {

class LineDevice {
public:
    virtual ~LineDevice() = default;

    virtual QIODevice& io() = 0;

    // Opens the device read/write; "" on success, else why not.
    virtual std::string open(const std::string& device) = 0;
    virtual void close() = 0;

    // False when the device refuses a setting. A network server has no line
    // settings of its own to take: it keeps those it was set up with.
    virtual bool applySettings(const LineSettings& settings) = 0;
    virtual bool setHardwareHandshake(bool on) = 0;
    virtual void setInputQueueSize(qint64 bytes) = 0;

    // Drop what waits in the device's own buffers too.
    virtual void clearInput() = 0;
    virtual void clearOutput() = 0;

    // Pushes written bytes out without processing events.
    virtual void flush() = 0;
    // Sleeps until bytes arrive (or the time passes), processing no events.
    virtual bool waitForReadyRead(int milliseconds) = 0;

    // The text of the last error ("" when none since the open).
    const std::string& lastError() const { return lastError_; }

    std::function<void()> onReadyRead;
    // The device is gone for good; the port closes it.
    std::function<void(const std::string& reason)> onLost;

protected:
    std::string lastError_;
};

}  // namespace tarnov::platform
