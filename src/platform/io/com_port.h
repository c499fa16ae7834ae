// SPDX-License-Identifier: GPL-3.0-or-later
// One port number's line device (a serial port or a network serial server)
// and what the serial services keep for it: the receive callback, the time
// limit and the reasons of failures. Private to src/platform/io.
#pragma once

#include "platform/io/com_services.h"
#include "platform/io/line_device.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnov::platform {

struct ReceiveCallback {
    int eventMask = 0;
    int notifyCount = 1;
    ComCallback callback = nullptr;
    void* data = nullptr;
};

class ComPort {
public:
    using LostReporter = void (*)(int port, const std::string& reason);

    ComPort(int number, LostReporter reportLost);
    ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    LineDevice& line() { return *line_; }
    bool isOpen() const { return line_ != nullptr && line_->io().isOpen(); }

    static constexpr double kDefaultTimeLimit = 5.0;  // seconds

    // Opens device read/write on a closed port (tcp://HOST:PORT is a network
    // serial server, whose connection is waited for in the event loop; a
    // close() meanwhile calls it off); on failure the reason is left in
    // lastError().
    bool open(const std::string& device);
    void close();

    // The text of the last error of this port's device.
    const std::string& lastError() const { return lastError_; }

    void setReceiveCallback(const ReceiveCallback& receive) { receive_ = receive; }

    // Input. None of these processes events; a receive callback that becomes
    // due meanwhile runs at the next event processing.
    qint64 bytesWaiting();
    qint64 read(char* buffer, qint64 count, double deadline);
    qint64 waitForBytes(qint64 count, double deadline);
    void discardInput();

    // Queues the bytes and pushes out what the device takes at once; -1 on failure.
    qint64 write(const char* buffer, qint64 count);
    void discardOutput();

    double timeLimit = kDefaultTimeLimit;  // seconds, for ComRd
    std::string device;              // the device of the last successful open
    std::string lastOpenError;       // why the last open failed, "" after success
    std::string lostReason;          // why the device was lost since the last open, "" if it was not

private:
    LineDevice& lineFor(const std::string& device);
    bool waitForInput(double deadline);
    qint64 readWaiting(char* buffer, qint64 count);
    std::uint64_t bytesReceived() const;
    qint64 bytesBuffered() const { return isOpen() ? line_->io().bytesAvailable() : 0; }

    void onReadyRead();
    void deliverReceiveEvent();
    void queueReceiveEvent();
    bool wantsReceiveEvent() const;
    void loseDevice(const std::string& reason);

    int number_;
    LostReporter reportLost_;
    // Each kind is made once and kept, so that a caller nested inside a wait
    // on this port never finds its device deleted; line_ is the one in use.
    std::unique_ptr<LineDevice> serial_;
    std::unique_ptr<LineDevice> tcp_;
    LineDevice* line_ = nullptr;
    LineDevice* opening_ = nullptr;  // the device while its open() waits
    ReceiveCallback receive_;
    std::string lastError_;
    std::uint64_t bytesConsumed_ = 0;  // read or discarded since the port was made
    bool inBlockingWait_ = false;
    bool inCallback_ = false;
    bool receiveEventQueued_ = false;
};

}  // namespace tarnov::platform
