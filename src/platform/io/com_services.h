// SPDX-License-Identifier: GPL-3.0-or-later
// Serial port services addressed by port number (1 is the first port), with
// the error codes the rest of the program reports. Built on QSerialPort; every
// call runs on the GUI (or main) thread.
#pragma once

#include <functional>
#include <string>

namespace tarnov::platform {

// Results of the services; negative means failure.
inline constexpr int kErrUnknownSystem = -1;
inline constexpr int kErrInvalidPort = -2;
inline constexpr int kErrPortNotOpen = -3;
inline constexpr int kErrIo = -4;
inline constexpr int kErrNoSerialPorts = -6;
inline constexpr int kErrCannotOpen = -7;
inline constexpr int kErrInvalidParameter = -13;
inline constexpr int kErrTimeout = -99;

// Events of the receive callback.
inline constexpr int kEventReceiveCount = 0x8000;  // at least the notify count of bytes waiting
inline constexpr int kEventCharacter = 0x0002;     // subscribed by the program, never delivered
inline constexpr int kEventOutputEmpty = 0x0004;   // subscribed by the program, never delivered

inline constexpr int kParityNone = 0;

using ComCallback = void (*)(int port, int events, void* data);

// Opens and configures a port. An empty device name opens the device that
// the port directory holds for that number. Opening a port that is already
// open closes it first.
//   -2 no device for that number, -6 the system has no serial port at all,
//   -7 the device exists but cannot be opened (busy, not permitted, gone),
//   -13 a setting the device refuses.
int OpenComConfig(int port, const std::string& deviceName, long baud, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);

// Harmless for a port that is not open. The port keeps its number.
int CloseCom(int port);

// Queues count bytes and starts writing them at once; returns count, or -3.
int ComWrt(int port, const char* buffer, int count);

// Reads up to count bytes, waiting at most the port's time limit for them;
// returns the number read, or -3.
int ComRd(int port, char* buffer, int count);

// Bytes waiting in the input queue, or -3.
int GetInQLen(int port);

int FlushInQ(int port);
int FlushOutQ(int port);

// Time limit in seconds of ComRd and ComWrt.
int SetComTime(int port, double seconds);

// 0: no hardware handshake; otherwise RTS/CTS.
int SetCTSMode(int port, int mode);

// With a callback and a mask holding kEventReceiveCount: callback(port,
// kEventReceiveCount, data) runs on the GUI thread, while events are
// processed, whenever new bytes have arrived and at least notifyCount are
// waiting. Mask 0 or no callback removes it.
int InstallComCallback(int port, int eventMask, int notifyCount, int eventCharacter,
                       ComCallback callback, void* data);

// Blocks without processing any event until count bytes wait or Timer()
// passes deadline; returns the bytes waiting then, or -3.
int WaitForInQLen(int port, int count, double deadline);

// Whether the port is open now.
bool IsComOpen(int port);

// The device a port number was last opened on ("" if never).
std::string ComDevice(int port);

// Why the last OpenComConfig of this port failed, in words ("" after success).
std::string LastOpenError(int port);

// Why the port's device was lost since it was last opened ("" if it was
// not); known at once, before the PortLostHandler runs.
std::string LostReason(int port);

// Called once when an open port fails for good (a USB adapter pulled): the
// port has already been closed when the handler runs.
using PortLostHandler = std::function<void(int port, const std::string& reason)>;
void SetPortLostHandler(PortLostHandler handler);

}  // namespace tarnov::platform
