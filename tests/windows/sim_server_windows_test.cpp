// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's server on Windows, where its line is a loopback TCP port
// served through Winsock: the model's answers at the line's pace, a request
// written into an answer dropped, one client at a time, and a line that is
// closed or vanishes, as the Linux tests check them on a pty.
#include "sim/line_io.h"
#include "sim/pty_server.h"

#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>

#include <winsock2.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace tarnov::sim {
namespace {

constexpr int kPatienceMs = 10000;  // only bounds a broken test, never asserted

bool Eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

LineOptions TcpLine()
{
    LineOptions line;
    line.transport = Transport::Tcp;
    return line;
}

QByteArray Bytes(const Frame& frame) { return QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameSize); }

QByteArray Bytes(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Frame Request(std::uint16_t command, std::uint16_t firstWord = 0)
{
    Packet words{};
    words[0] = firstWord;
    return EncodeFrame(kRequestSync, command, words);
}

class Client {
public:
    explicit Client(const std::string& device)
    {
        const QUrl address(QString::fromStdString(device));
        socket_.connectToHost(address.host(), static_cast<quint16>(address.port()));
        socket_.waitForConnected(kPatienceMs);
    }

    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    void Write(const QByteArray& bytes)
    {
        socket_.write(bytes);
        socket_.waitForBytesWritten(kPatienceMs);
    }

    // Up to n bytes: fewer only if the server stopped sending.
    QByteArray Read(qsizetype n)
    {
        QByteArray data;
        while (data.size() < n && (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(kPatienceMs)))
            data += socket_.read(n - data.size());
        return data;
    }

    // True once the server has closed the connection; false if it kept it.
    bool ClosedByServer()
    {
        while (socket_.state() == QAbstractSocket::ConnectedState && socket_.waitForReadyRead(kPatienceMs))
            socket_.readAll();
        return socket_.state() != QAbstractSocket::ConnectedState;
    }

    void Leave() { socket_.disconnectFromHost(); }

private:
    QTcpSocket socket_;
};

class WindowsServer : public testing::Test {
protected:
    void Start(LineOptions line)
    {
        server_ = std::make_unique<PtyServer>(SensorModel(), line);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
    }

    PtyServer& server() { return *server_; }

private:
    std::unique_ptr<PtyServer> server_;
};

// The server thread's wake-up: a ring ends the next wait and is drained,
// and each ring leaves without waiting for the last one's acknowledgement
// (Nagle's algorithm would hold it back, on Windows for up to 200 ms).
TEST(WindowsWakeUp, ARingEndsTheNextWaitIsDrainedAndLeavesAtOnce)
{
    line_io::Handle wakeRead = line_io::kNone;
    line_io::Handle wakeWrite = line_io::kNone;
    std::string error;
    ASSERT_TRUE(line_io::OpenWake(wakeRead, wakeWrite, &error)) << error;
    BOOL noDelay = FALSE;
    int length = sizeof noDelay;
    ASSERT_EQ(::getsockopt(static_cast<SOCKET>(wakeWrite), IPPROTO_TCP, TCP_NODELAY,
                           reinterpret_cast<char*>(&noDelay), &length), 0);
    EXPECT_TRUE(noDelay);
    line_io::Wake(wakeWrite);
    const auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs); };
    EXPECT_TRUE(line_io::Wait(wakeRead, line_io::kNone, false, line_io::kNone, soon()).woken);
    line_io::DrainWake(wakeRead);
    const auto shortly = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    EXPECT_FALSE(line_io::Wait(wakeRead, line_io::kNone, false, line_io::kNone, shortly).woken);
    line_io::Wake(wakeWrite);
    EXPECT_TRUE(line_io::Wait(wakeRead, line_io::kNone, false, line_io::kNone, soon()).woken);
    line_io::Close(wakeRead);
    line_io::Close(wakeWrite);
}

TEST_F(WindowsServer, APtyLineCannotStartAndSaysWhy)
{
    PtyServer server(SensorModel(), LineOptions{});
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_EQ(error, "Windows has no pseudo-terminals");
}

// Each answer byte for byte as the model gives it, at the line's pace
// (answers longer than a chunk go out in pieces), frames and blocks alike.
TEST_F(WindowsServer, AnswersEachRequestAsTheModelDoes)
{
    Start(TcpLine());
    Client client(server().DevicePath());
    ASSERT_TRUE(client.connected()) << server().DevicePath();
    SensorModel reference;
    const std::vector<Frame> sent = {Request(cmd::LineCheck, 0xBEEF), Request(cmd::Hardware),
                                     Request(cmd::SendEeprom, 77),    Request(cmd::GetEeprom),
                                     Request(cmd::FirmwareText),      Request(cmd::Measurement),
                                     Request(cmd::Data64, 64),        Request(cmd::Measurement)};
    for (const Frame& request : sent) {
        const QByteArray expected = Bytes(reference.Answer(request));
        client.Write(Bytes(request));
        EXPECT_EQ(client.Read(expected.size()), expected) << "command " << FrameCommand(request);
    }
    EXPECT_EQ(server().Requests(), sent);
    EXPECT_EQ(server().Overlaps(), 0);
}

// At 1200 baud an answer takes 0.3 s: the second request lands inside it.
TEST_F(WindowsServer, AHalfDuplexLineDropsARequestWrittenIntoAnAnswer)
{
    LineOptions line = TcpLine();
    line.halfDuplex = true;
    line.baud = 1200;
    Start(line);
    Client client(server().DevicePath());
    ASSERT_TRUE(client.connected());

    client.Write(Bytes(Request(cmd::LineCheck, 1)));
    const QByteArray first = client.Read(1);
    client.Write(Bytes(Request(cmd::LineCheck, 2)));
    const QByteArray rest = client.Read(kFrameSize - 1);
    client.Write(Bytes(Request(cmd::LineCheck, 3)));
    const QByteArray next = client.Read(kFrameSize);

    SensorModel reference;
    EXPECT_EQ(first + rest, Bytes(reference.Answer(Request(cmd::LineCheck, 1))));
    EXPECT_EQ(next, Bytes(reference.Answer(Request(cmd::LineCheck, 3)))) << "the dropped request got no answer";
    EXPECT_EQ(server().Overlaps(), 1);
    EXPECT_EQ(server().Requests().size(), 3u);
}

TEST_F(WindowsServer, ServesOneClientAtATimeAndTheNextOnceItLeaves)
{
    Start(TcpLine());
    const QByteArray request = Bytes(Request(cmd::LineCheck, 5));
    const QByteArray answer = Bytes(SensorModel().Answer(Request(cmd::LineCheck, 5)));
    auto first = std::make_unique<Client>(server().DevicePath());
    first->Write(request);
    ASSERT_EQ(first->Read(kFrameSize), answer);

    Client second(server().DevicePath());
    EXPECT_TRUE(second.ClosedByServer()) << "a second client is refused while the first is in";

    first->Leave();
    first.reset();
    Client third(server().DevicePath());
    third.Write(request);
    EXPECT_EQ(third.Read(kFrameSize), answer);
}

TEST_F(WindowsServer, AClosedConnectionLetsTheNextInAndAVanishedLineTakesNone)
{
    Start(TcpLine());
    Client dropped(server().DevicePath());
    dropped.Write(Bytes(Request(cmd::Hardware)));
    ASSERT_EQ(dropped.Read(kFrameSize).size(), kFrameSize) << "the server has taken the client in";
    server().CloseConnection();
    EXPECT_TRUE(dropped.ClosedByServer());

    Client next(server().DevicePath());
    next.Write(Bytes(Request(cmd::Hardware)));
    EXPECT_EQ(next.Read(kFrameSize).size(), kFrameSize);

    server().Vanish();
    EXPECT_TRUE(next.ClosedByServer());
    ASSERT_TRUE(Eventually([&] { return server().Vanished(); }));
    EXPECT_FALSE(Client(server().DevicePath()).connected()) << "nobody listens any more";
}

}  // namespace
}  // namespace tarnov::sim
