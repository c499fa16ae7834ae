// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/line_settings.h"

#include <array>
#include <limits>

namespace tarnov::platform {
namespace {

// Turns the plain integers of a port configuration into QSerialPort's enums and writes them to a
// port. MakeLineSettings checks the values without needing a port and yields nothing if one is out
// of range, so ApplyLineSettings has only the device's own refusals to report.
std::optional<QSerialPort::Parity> ParityFor(int parity)
{
    // The position in the array is the parity number, so the order must stay: 3 picks MarkParity.
    static constexpr std::array kParities{QSerialPort::NoParity, QSerialPort::OddParity,
                                          QSerialPort::EvenParity, QSerialPort::MarkParity,
                                          QSerialPort::SpaceParity};
    if (parity < 0 || parity >= static_cast<int>(kParities.size()))
        return std::nullopt;
    return kParities[static_cast<std::size_t>(parity)];
}

std::optional<QSerialPort::StopBits> StopBitsFor(int stopBits)
{
    if (stopBits == 1)
        return QSerialPort::OneStop;
    if (stopBits == 2)
        return QSerialPort::TwoStop;
    return std::nullopt;
}

}  // namespace

std::optional<LineSettings> MakeLineSettings(long baud, int parity, int dataBits, int stopBits)
{
    const auto parityValue = ParityFor(parity);
    const auto stopValue = StopBitsFor(stopBits);
    // The upper bound keeps the cast to qint32 exact where long has 64 bits. The enumerators of
    // DataBits equal 5 to 8, which makes that cast valid.
    if (baud <= 0 || baud > std::numeric_limits<qint32>::max() || !parityValue || !stopValue ||
        dataBits < 5 || dataBits > 8)
        return std::nullopt;
    return LineSettings{static_cast<qint32>(baud), *parityValue, static_cast<QSerialPort::DataBits>(dataBits),
                        *stopValue};
}

bool ApplyLineSettings(QSerialPort& serial, const LineSettings& settings)
{
    // Stops at the first refusal; settings made before it stay applied.
    return serial.setBaudRate(settings.baudRate) && serial.setParity(settings.parity) &&
           serial.setDataBits(settings.dataBits) && serial.setStopBits(settings.stopBits) &&
           serial.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace tarnov::platform
