// SPDX-License-Identifier: GPL-3.0-or-later
// A serial port (a USB adapter, a built-in port, a pty) as a LineDevice, on
// QSerialPort. Private to src/platform/io.
#pragma once

#include <QPointer>
#include <QSerialPort>

#include "platform/io/line_device.h"

namespace tarnov::platform {

class SerialLine : public LineDevice {
public:
    SerialLine();
    ~SerialLine() override;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    QIODevice& io() override { return *serial_; }
    std::string open(const std::string& device) override;
    void close() override;
    bool applySettings(const LineSettings& settings) override;
    bool setHardwareHandshake(bool on) override;
    void setInputQueueSize(qint64 bytes) override { serial_->setReadBufferSize(bytes); }
    void clearInput() override { serial_->clear(QSerialPort::Input); }
    void clearOutput() override { serial_->clear(QSerialPort::Output); }
    void flush() override { serial_->flush(); }
    bool waitForReadyRead(int milliseconds) override { return serial_->waitForReadyRead(milliseconds); }

private:
    void onError(QSerialPort::SerialPortError error);

    // Owned by the application object, so that a nested caller still inside
    // a wait on this port never finds it deleted.
    QPointer<QSerialPort> serial_;
    std::string location_;  // the device node of the last open
};

}  // namespace tarnov::platform
