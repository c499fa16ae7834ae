// SPDX-License-Identifier: GPL-3.0-or-later
// A network serial server in raw TCP mode as a LineDevice: the bytes of the
// connection are the bytes of the sensor's line. A connection that ends is
// a port lost. Opening waits for the connection in the event loop, so the
// window goes on meanwhile; a close during that wait calls the open off.
// Private to src/platform/io.
#pragma once

#include <QPointer>
#include <QTcpSocket>

#include "platform/io/line_device.h"

namespace tarnov::platform {

class TcpLine : public LineDevice {
public:
    TcpLine();
    ~TcpLine() override;
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    // How long opening waits for the server to take the connection: a
    // server switched off may keep the system trying for minutes.
    static constexpr double kConnectSeconds = 3.0;

    QIODevice& io() override { return *socket_; }
    std::string open(const std::string& device) override;
    void close() override;
    bool applySettings(const LineSettings&) override { return true; }
    bool setHardwareHandshake(bool on) override { return !on; }
    void setInputQueueSize(qint64 bytes) override { socket_->setReadBufferSize(bytes); }
    void clearInput() override;
    void clearOutput() override {}  // written bytes are the system's at once
    void flush() override { socket_->flush(); }
    bool waitForReadyRead(int milliseconds) override;

private:
    bool connecting() const;
    void onError(QAbstractSocket::SocketError error);
    void lose(const std::string& reason);

    QPointer<QTcpSocket> socket_;
    bool closing_ = false;  // our own close ends the connection too, and is no loss
    unsigned attempt_ = 0;  // counts opens and closes: a wait in open() whose attempt was closed ends
};

}  // namespace tarnov::platform
