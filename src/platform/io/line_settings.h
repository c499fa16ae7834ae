// SPDX-License-Identifier: GPL-3.0-or-later
// The line settings of OpenComConfig in QSerialPort's terms.
// Private to src/platform/io.
#pragma once

#include <QSerialPort>

#include <optional>

namespace tarnov::platform {

struct LineSettings {
    qint32 baudRate = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Parity 0 none, 1 odd, 2 even, 3 mark, 4 space; 5 to 8 data bits; 1 or 2
// stop bits; a positive baud rate. Nothing for any other value.
std::optional<LineSettings> MakeLineSettings(long baud, int parity, int dataBits, int stopBits);

// Applies the settings to an open port, without flow control; false when the
// device refuses one of them.
bool ApplyLineSettings(QSerialPort& serial, const LineSettings& settings);

}  // namespace tarnov::platform
