// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/tcp_line.h"

#include <QCoreApplication>

#include <array>
#include <string>

#include "platform/io/events.h"
#include "platform/io/port_address.h"
#include "platform/io/timing.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace tarnov::platform {
namespace {

#ifdef Q_OS_WIN
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif

}  // namespace

TcpLine::TcpLine() : socket_(new QTcpSocket(QCoreApplication::instance()))
{
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] {
        if (onReadyRead)
            onReadyRead();
    });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(socket_, &QTcpSocket::disconnected, socket_,
                     [this] { lose("the server closed the connection"); });
}

TcpLine::~TcpLine()
{
    delete socket_.data();
}

std::string TcpLine::open(const std::string& device)
{
    lastError_.clear();
    const PortAddress address = ParsePortName(device, false);
    if (address.kind != PortAddress::Kind::Tcp)
        return lastError_ = address.problem;
    const unsigned attempt = ++attempt_;
    socket_->connectToHost(QString::fromStdString(address.host), address.port, QIODevice::ReadWrite);
    const double deadline = Timer() + kConnectSeconds;
    while (attempt == attempt_ && connecting() && Timer() < deadline)
        WaitForSystemEvents(deadline);
    if (attempt != attempt_)
        return lastError_ = "the connection was called off before the server took it";
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        if (lastError_.empty())
            lastError_ = "the server did not take the connection within " +
                         std::to_string(static_cast<int>(kConnectSeconds)) + " s";
        socket_->abort();
        return lastError_;
    }
    // A frame is written whole: waiting to gather more would only delay it.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return {};
}

void TcpLine::close()
{
    ++attempt_;
    if (!socket_ || socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    closing_ = true;
    socket_->abort();
    closing_ = false;
}

// What Qt has taken in, and what the system still holds: the flush before a
// request must leave no late byte of an earlier answer.
void TcpLine::clearInput()
{
    socket_->readAll();
    const auto handle = socket_->socketDescriptor();
    if (handle == -1)
        return;
    std::array<char, 4096> drain{};
    // Qt's sockets do not block: recv ends at an empty buffer (or at the end
    // of the connection, which the socket still finds and tells).
    while (::recv(static_cast<NativeSocket>(handle), drain.data(), static_cast<int>(drain.size()), 0) > 0) {
    }
}

bool TcpLine::waitForReadyRead(int milliseconds)
{
    return socket_->state() == QAbstractSocket::ConnectedState && socket_->waitForReadyRead(milliseconds);
}

bool TcpLine::connecting() const
{
    return socket_->state() == QAbstractSocket::HostLookupState ||
           socket_->state() == QAbstractSocket::ConnectingState;
}

void TcpLine::onError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::SocketTimeoutError)
        return;  // a wait that ran out, not the line
    lastError_ = socket_->errorString().toStdString();
    if (error == QAbstractSocket::RemoteHostClosedError)
        lose("the server closed the connection");
    else if (socket_->state() == QAbstractSocket::ConnectedState || socket_->state() == QAbstractSocket::ClosingState)
        lose(lastError_);
}

void TcpLine::lose(const std::string& reason)
{
    if (onLost && !closing_ && socket_->isOpen())
        onLost(reason);
}

}  // namespace tarnov::platform
