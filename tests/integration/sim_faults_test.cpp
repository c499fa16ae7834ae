// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's faults as a program sees them: bytes read through
// QSerialPort on the simulator's real pty, or through a QTcpSocket.
#include "sim/pty_server.h"

#include <QFile>
#include <QUrl>
#include <QSerialPort>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/com_services.h"
#include "support/simulated_sensor.h"

namespace tarnov::sim {
namespace {

using std::chrono::milliseconds;

// Pieces() waits this long after the last byte, so each Ask() takes at least this time, even when
// no answer comes. It must stay well above the 10 ms gap of the split-answer test, or that answer
// would be cut off midway.
constexpr int kQuietMs = 150;  // no byte for this long: the answer is over (never asserted as a time)

// The two bytes of 0x1234 and of 0xBEEF differ, so a reply with its bytes swapped cannot pass as
// right. The words not listed are zero.
const Packet kWords{0x1234, 0xBEEF, 7};

QByteArray Bytes(const Frame& frame) { return QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameSize); }

// What the line check for kWords answers when nothing is wrong.
QByteArray LineCheckReply() { return Bytes(EncodeFrame(kReplySync, cmd::LineCheck, kWords)); }

// Takes a function rather than values so that a case table can build its faults in one expression;
// every field the function leaves alone keeps its default.
template <typename Change>
Faults FaultsWith(Change change)
{
    Faults f;
    change(f);
    return f;
}

// The program's side of the line, opened on the simulator's pty or TCP port.
class Client {
public:
    explicit Client(const std::string& path)
    {
        const QString name = QString::fromStdString(path);
        if (name.startsWith(QStringLiteral("tcp://"))) {
            auto socket = std::make_unique<QTcpSocket>();
            const QUrl url(name);
            socket->connectToHost(url.host(), static_cast<quint16>(url.port()));
            // The result is taken here because waitForConnected() is not part of QIODevice, and
            // the socket is reachable only through that base once port_ owns it.
            opened_ = socket->waitForConnected(5000);
            port_ = std::move(socket);
        } else {
            auto serial = std::make_unique<QSerialPort>(name);
            opened_ = serial->open(QIODevice::ReadWrite);
            port_ = std::move(serial);
        }
    }

    bool opened() const { return opened_; }

    // Writes a request; returns the answer as it came, one piece a read.
    std::vector<QByteArray> Pieces(std::uint16_t command, const Packet& words = kWords)
    {
        port_->write(Bytes(EncodeFrame(kRequestSync, command, words)));
        port_->waitForBytesWritten(kQuietMs);
        std::vector<QByteArray> pieces;
        // bytesAvailable() comes first because the wait for the write may already have taken in
        // bytes, and waitForReadyRead() reports only new ones. Reading until the line is quiet,
        // not up to a byte count, lets overlong answers show and leaves nothing behind for the
        // next request.
        while (port_->bytesAvailable() > 0 || port_->waitForReadyRead(kQuietMs))
            pieces.push_back(port_->readAll());
        return pieces;
    }

    // An empty result means that the sensor stayed silent.
    QByteArray Ask(std::uint16_t command, const Packet& words = kWords)
    {
        QByteArray answer;
        for (const QByteArray& piece : Pieces(command, words))
            answer += piece;
        return answer;
    }

private:
    std::unique_ptr<QIODevice> port_;
    bool opened_ = false;
};

// Each fault the same on a pty and on a TCP line.
class SimFaults : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        client_.emplace(server_.DevicePath());
        ASSERT_TRUE(client_->opened());
    }

    bool OnPty() const { return GetParam() == Transport::Pty; }

    PtyServer server_{SensorModel{}, testing::InstantLine(GetParam())};
    // Optional because the device path is asked for only after Start(), and so that a test can
    // drop its client while the server runs on. Declared after server_, it is destroyed first.
    std::optional<Client> client_;
};

TEST_P(SimFaults, DistortedAnswersArriveWithTheFaultsBytes)
{
    const QByteArray reply = LineCheckReply();
    QByteArray swapped = reply;
    // The sync word is the first two bytes of the frame, so exchanging them gives the wrong sync
    // the fault is expected to send.
    std::swap(swapped[0], swapped[1]);
    QByteArray wrongEcho = reply;
    // Byte 3 is the low byte of the command, after two sync bytes and the command's high byte. The
    // expected echo is its complement: 0x05 would come back as 0xFA. The mask is needed because ~
    // works on a wider integer.
    wrongEcho[3] = static_cast<char>(~cmd::LineCheck & 0xFF);
    struct Case {
        const char* name;
        Faults faults;
        QByteArray expected;
    };
    // A frame has 36 bytes: the short one stops after 30, the long one has 40, its own first four
    // bytes being repeated at the end.
    const Case cases[] = {
        {"no faults", {}, reply},
        {"short frame", FaultsWith([](Faults& f) { f.length = Faults::Length::Short; }), reply.left(30)},
        {"long frame", FaultsWith([](Faults& f) { f.length = Faults::Length::Long; }), reply + reply.left(4)},
        {"wrong sync word", FaultsWith([](Faults& f) { f.wrongSync = true; }), swapped},
        {"wrong command echo", FaultsWith([](Faults& f) { f.wrongEcho = true; }), wrongEcho},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetFaults(c.faults);
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(client_->Ask(cmd::LineCheck).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
    }
}

TEST_P(SimFaults, GarbageHasTheAnswersLengthButNotItsBytes)
{
    server_.SetFaults(FaultsWith([](Faults& f) { f.garbage = true; }));
    const QByteArray garbage = client_->Ask(cmd::LineCheck);
    EXPECT_EQ(garbage.size(), kFrameSize);
    EXPECT_NE(garbage, LineCheckReply());
    // The firmware text is an answer without a frame, so this shows that the garbage takes its
    // length from the command and is not fixed at the frame size.
    EXPECT_EQ(client_->Ask(cmd::FirmwareText).size(), kFirmwareTextSize);
}

TEST_P(SimFaults, SilentAfterNRequestsHearsThemButAnswersNoMoreUntilCleared)
{
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply()) << "counted from when the fault is set";
    // The line check above came before the fault and must not use up one of the two answers: the
    // next two requests are answered, the two after them are not.
    server_.SetFaults(FaultsWith([](Faults& f) { f.silentAfter = 2; }));
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply());
    EXPECT_EQ(client_->Ask(cmd::GetRam).size(), kFrameSize);
    EXPECT_TRUE(client_->Ask(cmd::LineCheck).isEmpty());
    EXPECT_TRUE(client_->Ask(cmd::SendRam, Packet{1, 2, 3}).isEmpty());
    // One request before the fault, two answered and two unanswered under it.
    EXPECT_EQ(server_.Requests().size(), 5u) << "the silent sensor still receives";

    server_.SetFaults({});
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply());
    Packet ram{};
    server_.WithModel([&](SensorModel& model) { ram = model.ram(); });
    EXPECT_EQ(ram, DefaultParameterPacket(SensorConfig{})) << "an unanswered SEND stored nothing";
}

TEST_P(SimFaults, FaultsLimitedToACommandLeaveTheOthersAlone)
{
    // The first measurement is cut to 30 bytes and the second gets nothing, while the line checks
    // after each still come back whole.
    server_.SetFaults(FaultsWith([](Faults& f) {
        f.commands = {cmd::Measurement};
        f.length = Faults::Length::Short;
        f.silentAfter = 1;
    }));
    EXPECT_EQ(client_->Ask(cmd::Measurement).size(), 30);
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply());
    EXPECT_TRUE(client_->Ask(cmd::Measurement).isEmpty());
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply());
}

// Pieces can merge when the reader is late, so only most of them must be
// single bytes; an answer written at once arrives in one piece or a few.
TEST_P(SimFaults, SplitAnswersArriveByteByByte)
{
    // 36 bytes at 10 ms apart take about 350 ms, longer than kQuietMs, but no single gap comes
    // near it, so Pieces() reads to the end.
    server_.SetFaults(FaultsWith([](Faults& f) { f.splitGap = milliseconds(10); }));
    const std::vector<QByteArray> pieces = client_->Pieces(cmd::LineCheck);
    QByteArray answer;
    for (const QByteArray& piece : pieces)
        answer += piece;
    EXPECT_EQ(answer, LineCheckReply());
    // At least 18 pieces for 36 bytes.
    EXPECT_GE(pieces.size(), static_cast<std::size_t>(kFrameSize / 2));
}

TEST_P(SimFaults, VanishingHangsUpTheProgramsPortAndRemovesTheDevice)
{
    using namespace platform;
    const std::string device = server_.DevicePath();
    // The port is opened again below through the platform layer, whose loss report is under test,
    // and the server takes one client at a time on TCP.
    client_.reset();
    ASSERT_EQ(OpenComConfig(1, device, 19200, kParityNone, 8, 1, 4096, 4096), 0);
    int reports = 0;
    // The handler holds a reference to a local, so it must be cleared before the test returns.
    SetPortLostHandler([&](int, const std::string&) { ++reports; });

    server_.Vanish();
    EXPECT_TRUE(testing::ProcessEventsUntil([&] { return reports > 0; }));
    EXPECT_FALSE(IsComOpen(1));
    // The server thread finishes its side on its own time.
    EXPECT_TRUE(testing::ProcessEventsUntil([&] { return server_.Vanished(); }));
    // Only a pty has a device file that can disappear; a TCP line's name is no path.
    if (OnPty()) {
        EXPECT_TRUE(testing::ProcessEventsUntil([&] { return !QFile::exists(QString::fromStdString(device)); }));
    }
    EXPECT_EQ(OpenComConfig(1, device, 19200, kParityNone, 8, 1, 4096, 4096), kErrCannotOpen) << "the device is gone";
    SetPortLostHandler({});
    CloseCom(1);
}

TEST_P(SimFaults, VanishAfterNRequestsAnswersThemThenPullsTheAdapter)
{
    server_.SetFaults(FaultsWith([](Faults& f) { f.vanishAfter = 1; }));
    // With vanishAfter at 1 the first request is answered; the second is still received and
    // recorded, but sets off the loss instead of an answer.
    EXPECT_EQ(client_->Ask(cmd::LineCheck), LineCheckReply());
    EXPECT_FALSE(server_.Vanished());
    EXPECT_TRUE(client_->Ask(cmd::LineCheck).isEmpty());
    EXPECT_TRUE(testing::ProcessEventsUntil([&] { return server_.Vanished(); }));
    EXPECT_EQ(server_.Requests().size(), 2u);
    if (OnPty()) {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(server_.DevicePath())));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLines, SimFaults, ::testing::Values(Transport::Pty, Transport::Tcp),
                         testing::TransportName);

// A device server that closes the connection (its idle time-out, a restart)
// loses the port as a pulled adapter does; it is open again once the server
// takes connections. One client at a time: a second is refused while one is in.
TEST(TcpLine, AClosedConnectionIsALostPortAndTheServerTakesTheNextClient)
{
    using namespace platform;
    PtyServer server{SensorModel{}, testing::InstantLine(Transport::Tcp)};
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const std::string device = server.DevicePath();
    ASSERT_EQ(OpenComConfig(1, device, 19200, kParityNone, 8, 1, 4096, 4096), 0);
    Client second(device);
    // The test does not look at opened() for this client: what counts as refused is that its
    // request gets no answer.
    EXPECT_TRUE(second.Ask(cmd::LineCheck).isEmpty()) << "a second client is refused while one is in";

    std::vector<std::string> reasons;
    SetPortLostHandler([&](int, const std::string& reason) { reasons.push_back(reason); });
    server.CloseConnection();
    EXPECT_TRUE(testing::ProcessEventsUntil([&] { return !reasons.empty(); }));
    EXPECT_FALSE(IsComOpen(1));
    EXPECT_EQ(LostReason(1), "the server closed the connection");

    // Port 1 is opened again without a CloseCom() in between, so a lost port must not block its
    // own number.
    ASSERT_EQ(OpenComConfig(1, device, 19200, kParityNone, 8, 1, 4096, 4096), 0) << LastOpenError(1);
    const Frame request = EncodeFrame(kRequestSync, cmd::LineCheck, kWords);
    ASSERT_EQ(ComWrt(1, reinterpret_cast<const char*>(request.data()), kFrameSize), kFrameSize);
    std::array<char, kFrameSize> reply{};
    ASSERT_EQ(ComRd(1, reply.data(), kFrameSize), kFrameSize);
    EXPECT_EQ(QByteArray(reply.data(), kFrameSize), LineCheckReply());
    // Checked after the reopening and a full exchange, so a late second report would be counted
    // too.
    EXPECT_EQ(reasons.size(), 1u) << "reported once";
    SetPortLostHandler({});
    CloseCom(1);
}

}  // namespace
}  // namespace tarnov::sim
