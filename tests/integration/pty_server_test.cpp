// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>
#include <ostream>
#include <span>
#include <thread>
#include <vector>

namespace tarnov::sim {
namespace {

constexpr int kPatienceMs = 10000;  // only bounds a broken test, never asserted

QByteArray Bytes(const Frame& frame)
{
    return QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameSize);
}

Frame Request(std::uint16_t command, const Packet& words = {})
{
    return EncodeFrame(kRequestSync, command, words);
}

Packet Words(std::initializer_list<std::uint16_t> first)
{
    Packet words{};
    std::copy(first.begin(), first.end(), words.begin());
    return words;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class SerialClient {
public:
    explicit SerialClient(const std::string& path)
    {
        port_.setPortName(QString::fromStdString(path));
        port_.setBaudRate(QSerialPort::Baud19200);
        opened_ = port_.open(QIODevice::ReadWrite);
    }

    bool opened() const { return opened_; }

    void Write(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.waitForBytesWritten(kPatienceMs);
    }

    // Up to n bytes: fewer only if the server stopped sending.
    QByteArray Read(int n, int patienceMs = kPatienceMs)
    {
        QByteArray data;
        const QDeadlineTimer deadline(patienceMs);
        while (data.size() < n) {
            if (port_.bytesAvailable() == 0
                && !port_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
                break;
            data += port_.read(n - data.size());
        }
        return data;
    }

    bool Silent(int forMs) { return port_.bytesAvailable() == 0 && !port_.waitForReadyRead(forMs); }

    void Close() { port_.close(); }

private:
    QSerialPort port_;
    bool opened_ = false;
};

// The words of an answer that must be a reply frame echoing the command.
Packet ReplyWords(const QByteArray& answer, std::uint16_t command)
{
    EXPECT_EQ(answer.size(), kFrameSize);
    if (answer.size() != kFrameSize)
        return {};
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(answer.data()), kFrameSize);
    EXPECT_EQ(FrameSync(bytes), kReplySync);
    EXPECT_EQ(FrameCommand(bytes), command);
    Packet words{};
    DecodeWords(bytes, PNUM, words);
    return words;
}

// The answer to one request, which must be a reply frame echoing the command.
Packet Exchange(SerialClient& client, const Frame& request)
{
    client.Write(Bytes(request));
    return ReplyWords(client.Read(kFrameSize), FrameCommand(request));
}

struct Line {
    const char* name;
    LineOptions options;
};

// Failures name the line rather than dump its bytes.
void PrintTo(const Line& line, std::ostream* os) { *os << line.name; }

// A server on the line of the test's parameter, and a client on its pty.
class ServedLine : public testing::TestWithParam<Line> {
protected:
    explicit ServedLine(SensorConfig config = {}) : config_(config) {}

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        client_.emplace(server_.DevicePath());
        ASSERT_TRUE(client_->opened()) << server_.DevicePath();
    }

    SensorConfig config_;
    PtyServer server_{SensorModel(config_), GetParam().options};
    std::optional<SerialClient> client_;
};

class PtyServerTest : public ServedLine {
protected:

    Packet Exchange(const Frame& request) { return tarnov::sim::Exchange(*client_, request); }
};

TEST_P(PtyServerTest, AnswersEachExchangeAndRecordsTheRequestsInOrder)
{
    const Packet a = Words({11, 22, 33, 0xBEEF});
    const Packet b = Words({0xFFFF, 1, 0x8000});
    const std::vector<Frame> sent = {
        Request(cmd::LineCheck, a), Request(cmd::SendEeprom, b), Request(cmd::GetEeprom, a),
        Request(cmd::GetRam, b),    Request(cmd::Hardware),
    };
    EXPECT_EQ(Exchange(sent[0]), a);
    EXPECT_EQ(Exchange(sent[1]), b);
    EXPECT_EQ(Exchange(sent[2]), b);
    EXPECT_EQ(Exchange(sent[3]), DefaultParameterPacket(config_));
    EXPECT_EQ(Exchange(sent[4])[4], config_.ccdvirtpixel);
    EXPECT_EQ(server_.Requests(), sent);
    EXPECT_EQ(server_.Overlaps(), 0) << "each request waited for the answer before it";

    server_.ClearRequests();
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_P(PtyServerTest, FirmwareTextIsSeventyTwoBytesWithoutAFrame)
{
    client_->Write(Bytes(Request(cmd::FirmwareText)));
    const QByteArray answer = client_->Read(kFirmwareTextSize);
    ASSERT_EQ(answer.size(), kFirmwareTextSize);
    EXPECT_EQ(answer.left(static_cast<int>(config_.firmwareText.size())).toStdString(), config_.firmwareText);
    EXPECT_TRUE(client_->Silent(100));
}

TEST_P(PtyServerTest, ReassemblesARequestWrittenInPieces)
{
    const Frame request = Request(cmd::LineCheck, Words({7, 8, 9}));
    const QByteArray bytes = Bytes(request);
    for (const auto& [from, length] : {std::pair{0, 1}, {1, 2}, {3, 20}, {23, 13}}) {
        client_->Write(bytes.mid(from, length));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::LineCheck), Words({7, 8, 9}));
    EXPECT_EQ(server_.Requests(), std::vector<Frame>{request});
}

TEST_P(PtyServerTest, DropsGarbageBeforeARequest)
{
    const Frame request = Request(cmd::GetRam);
    // Near misses of the sync word: 0x55 alone, 0x00 0x00, the reply sync.
    const QByteArray garbage("\x55\xFF\x00\x00\xAA\x00", 6);
    client_->Write(garbage + Bytes(request));
    EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::GetRam), DefaultParameterPacket(config_));
    EXPECT_EQ(server_.Requests(), std::vector<Frame>{request});
}

TEST_P(PtyServerTest, AnswersRequestsWrittenTogetherInTurn)
{
    const Frame check = Request(cmd::LineCheck, Words({5}));
    const Frame unknown = Request(13, Words({13}));
    const Frame get = Request(cmd::GetRam);
    client_->Write(Bytes(check) + Bytes(unknown) + Bytes(get));
    EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::LineCheck), Words({5}));
    EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::GetRam), DefaultParameterPacket(config_));
    EXPECT_TRUE(client_->Silent(100));
    EXPECT_EQ(server_.Requests(), (std::vector<Frame>{check, unknown, get}));
    EXPECT_EQ(server_.Overlaps(), 2) << "both came while the line check's answer was due";
    server_.ClearRequests();
    EXPECT_EQ(server_.Overlaps(), 0);
}

TEST_P(PtyServerTest, KeepsServingWhenThePortIsClosedAndReopened)
{
    EXPECT_EQ(Exchange(Request(cmd::LineCheck, Words({1}))), Words({1}));
    client_->Close();
    SerialClient again(server_.DevicePath());
    ASSERT_TRUE(again.opened());
    again.Write(Bytes(Request(cmd::LineCheck, Words({2}))));
    EXPECT_EQ(ReplyWords(again.Read(kFrameSize), cmd::LineCheck), Words({2}));
}

TEST_P(PtyServerTest, ModelChangesShowInLaterAnswers)
{
    const Packet changed = Words({42, 43});
    server_.WithModel([&](SensorModel& model) { model.setRam(changed); });
    EXPECT_EQ(Exchange(Request(cmd::GetRam)), changed);
}

// The big-endian words of a data block as it arrived.
std::vector<std::uint16_t> BlockWords(const QByteArray& block)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(block.data()),
                                 static_cast<std::size_t>(block.size()));
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(ReadWord(bytes, i));
    return words;
}

std::vector<std::uint16_t> CapturedLine(PtyServer& server)
{
    std::vector<std::uint16_t> line;
    server.WithModel([&](SensorModel& model) {
        line.assign(model.ccd().capturedLine().begin(), model.ccd().capturedLine().end());
    });
    return line;
}

TEST_P(PtyServerTest, AnswersAMeasurementAndItsVideoLineInQuarters)
{
    const Packet measurement = Exchange(Request(cmd::Measurement));
    EXPECT_EQ(measurement[7], 2) << "both edges found";
    std::vector<std::uint16_t> line;
    for (const std::uint16_t start : {0, 64, 128, 192}) {
        client_->Write(Bytes(EncodeBlockRequest(cmd::Data64, start, start == 192)));
        const QByteArray block = client_->Read(kData64Bytes);
        ASSERT_EQ(block.size(), kData64Bytes);
        const std::vector<std::uint16_t> words = BlockWords(block);
        line.insert(line.end(), words.begin(), words.end());
    }
    EXPECT_TRUE(client_->Silent(100));
    EXPECT_EQ(line, CapturedLine(server_));
}

INSTANTIATE_TEST_SUITE_P(Lines, PtyServerTest,
                         testing::Values(Line{"instant", {19200, true, 0.0}},
                                         Line{"paced19200", {19200, false, 0.0}},
                                         Line{"paced115200delayed", {115200, false, 0.005}},
                                         Line{"instantDelayed", {19200, true, 0.005}}),
                         [](const testing::TestParamInfo<Line>& info) { return info.param.name; });

// Overlapping requests, with and without a half-duplex line. A half-duplex
// line makes a miscounted overlap show as a missing answer too.
class PtyServerOverlapTest : public ServedLine {
protected:
    PtyServerOverlapTest() : ServedLine(OneBlockBoard()) {}

    bool HalfDuplex() const { return GetParam().options.halfDuplex; }

    Packet Ram()
    {
        Packet words{};
        server_.WithModel([&](SensorModel& model) { words = model.ram(); });
        return words;
    }

    // A board that sends its video line in one block: 512 bytes, the longest
    // answer there is, to write a request into.
    static SensorConfig OneBlockBoard()
    {
        SensorConfig config;
        config.pcbtype = 2;
        return config;
    }
};

// Only a paced answer lasts long enough to write a request into it.
class PtyServerPacedOverlapTest : public PtyServerOverlapTest {};

TEST_P(PtyServerOverlapTest, RequestsThatWaitForTheirRepliesNeverOverlap)
{
    EXPECT_EQ(Exchange(*client_, Request(cmd::LineCheck, Words({1}))), Words({1}));
    client_->Write(Bytes(Request(cmd::FirmwareText)));
    EXPECT_EQ(client_->Read(kFirmwareTextSize).size(), kFirmwareTextSize);
    EXPECT_EQ(Exchange(*client_, Request(cmd::Measurement))[7], 2);
    EXPECT_EQ(Exchange(*client_, Request(cmd::GetRam)), DefaultParameterPacket(config_));
    EXPECT_EQ(server_.Requests().size(), 4u);
    EXPECT_EQ(server_.Overlaps(), 0);
}

// The unanswered request and the next one arrive together, so anything the
// first left due would catch the second.
TEST_P(PtyServerOverlapTest, AnUnansweredRequestLeavesNoAnswerDue)
{
    Faults silentMeasurements;
    silentMeasurements.commands = {cmd::Measurement};
    silentMeasurements.silentAfter = 0;
    struct Case {
        const char* name;
        Faults faults;
        Frame unanswered;
    };
    const Case cases[] = {
        {"unknown command", {}, Request(13, Words({13}))},
        {"silenced by a fault", silentMeasurements, Request(cmd::Measurement)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetFaults(c.faults);
        server_.ClearRequests();
        const Frame next = Request(cmd::LineCheck, Words({4}));
        client_->Write(Bytes(c.unanswered) + Bytes(next));
        EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::LineCheck), Words({4}));
        EXPECT_TRUE(client_->Silent(100));
        EXPECT_EQ(server_.Requests(), (std::vector<Frame>{c.unanswered, next}));
        EXPECT_EQ(server_.Overlaps(), 0);
    }
}

// The second request is written once the first answer has begun to arrive
// (the 512-byte block: about 267 ms at 19200 baud, room enough for a test
// thread that is slow to wake). A SEND shows whether the dropped request
// reached the model.
TEST_P(PtyServerPacedOverlapTest, ARequestWrittenIntoAnAnswerOverlaps)
{
    const Frame first = Request(cmd::Data256OrReset);
    const Packet sent = Words({7, 7, 7});
    const Frame second = Request(cmd::SendRam, sent);
    client_->Write(Bytes(first));
    QByteArray block = client_->Read(1);
    ASSERT_EQ(block.size(), 1) << "the first answer has begun";
    client_->Write(Bytes(second));
    block += client_->Read(kData256Bytes - 1);
    ASSERT_EQ(block.size(), kData256Bytes);
    EXPECT_EQ(BlockWords(block), CapturedLine(server_));

    if (HalfDuplex()) {
        EXPECT_TRUE(client_->Silent(100)) << "the overlapping request is dropped";
        EXPECT_EQ(Ram(), DefaultParameterPacket(config_));
    } else {
        EXPECT_EQ(ReplyWords(client_->Read(kFrameSize), cmd::SendRam), sent);
        EXPECT_EQ(Ram(), sent);
    }
    EXPECT_EQ(server_.Requests(), (std::vector<Frame>{first, second}));
    EXPECT_EQ(server_.Overlaps(), 1);

    // Once the answers are out the sensor listens again.
    const Packet ram = Ram();
    EXPECT_EQ(Exchange(*client_, Request(cmd::GetRam)), ram);
    EXPECT_EQ(server_.Overlaps(), 1);
    server_.ClearRequests();
    EXPECT_EQ(server_.Overlaps(), 0);
}

const Line kPaced{"paced19200", {19200, false, 0.0, false}};
const Line kPacedHalfDuplex{"paced19200HalfDuplex", {19200, false, 0.0, true}};
const Line kInstantHalfDuplex{"instantHalfDuplex", {19200, true, 0.0, true}};

std::string LineName(const testing::TestParamInfo<Line>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Lines, PtyServerOverlapTest, testing::Values(kPaced, kPacedHalfDuplex, kInstantHalfDuplex),
                         LineName);
INSTANTIATE_TEST_SUITE_P(Lines, PtyServerPacedOverlapTest, testing::Values(kPaced, kPacedHalfDuplex), LineName);

// A board that reads its line in one block: command 11 with zero words is
// that block, with other words the reset, answered by a frame.
TEST(PtyServerBlocks, WholeLineInOneBlockAtTheLineRate)
{
    SensorConfig config;
    config.pcbtype = 2;
    PtyServer server(SensorModel(config), LineOptions{});
    ASSERT_TRUE(server.Start());
    SerialClient client(server.DevicePath());
    ASSERT_TRUE(client.opened());

    client.Write(Bytes(Request(cmd::Measurement)));
    EXPECT_EQ(client.Read(kFrameSize).size(), kFrameSize);
    client.Write(Bytes(Request(cmd::Data256OrReset)));
    const QByteArray block = client.Read(kData256Bytes);
    ASSERT_EQ(block.size(), kData256Bytes);
    EXPECT_EQ(BlockWords(block), CapturedLine(server));
    EXPECT_TRUE(client.Silent(100));

    client.Write(Bytes(Request(cmd::Data256OrReset, Words({500}))));
    const QByteArray reset = client.Read(kFrameSize);
    ASSERT_EQ(reset.size(), kFrameSize);
    EXPECT_EQ(FrameCommand(std::span(reinterpret_cast<const std::uint8_t*>(reset.data()), kFrameSize)),
              cmd::Data256OrReset);
    EXPECT_TRUE(client.Silent(100));
}

// At 300 baud a request takes 1.2 s to cross the line and so does its
// answer. A plain descriptor read on a thread of its own sees each byte as it
// goes out, so the count shows how much was written before Stop() ended the
// answer (once the master is closed, unread bytes are lost).
TEST(PtyServerPacing, StopCutsAPacedAnswerShort)
{
    PtyServer server(SensorModel{}, LineOptions{300, false, 0.0});
    ASSERT_TRUE(server.Start());
    const int fd = ::open(server.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const Frame request = Request(cmd::LineCheck);
    ASSERT_EQ(::write(fd, request.data(), request.size()), kFrameSize);

    std::atomic<int> received = 0;
    std::thread reader([&] {
        std::array<std::uint8_t, kFrameSize> buffer{};
        pollfd readable{fd, POLLIN, 0};
        while (received < kFrameSize && ::poll(&readable, 1, kPatienceMs) > 0) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            received += static_cast<int>(n);
        }
    });
    const QDeadlineTimer patience(kPatienceMs);
    while (received == 0 && !patience.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    server.Stop();
    reader.join();
    ::close(fd);
    EXPECT_GT(received, 0);
    EXPECT_LT(received, kFrameSize / 2);
}

TEST(PtyServerPacing, SleepsWhileAnsweringAtTheLineRate)
{
    PtyServer server(SensorModel{}, LineOptions{300, false, 0.0});
    ASSERT_TRUE(server.Start());
    SerialClient client(server.DevicePath());
    ASSERT_TRUE(client.opened());

    const double cpuBefore = CpuSeconds();
    client.Write(Bytes(Request(cmd::LineCheck)));
    EXPECT_EQ(client.Read(kFrameSize).size(), kFrameSize);
    // The exchange spans 2.4 s of line time; spinning would burn about as much.
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.6);
}

QString SimulatorProgram()
{
    return QDir(QFileInfo(QStringLiteral(TARNOVCTL_PATH)).absolutePath() + "/..").absoluteFilePath("sim/tarnov-sensor-sim");
}

// tarnov-sensor-sim refuses what it cannot serve as asked, before it opens a
// pty, each kind of wrong usage with status 2: an option it does not know, a
// stray argument, a number out of range, a command code no command has,
// faults that exclude each other, a firmware text that does not fit its
// answer or holds a character the sensor's code page lacks.
TEST(SensorSimProgram, RefusesWhatItCannotServeAsAskedWithStatusTwo)
{
    const QString program = SimulatorProgram();
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    struct Case {
        QStringList args;
        const char* says;  // nullptr: accepted
    };
    const QString fits(72, 'F');
    const QString tooLong(73, 'F');
    for (const Case& c : {
             Case{{"104"}, "unexpected argument \"104\""},
             Case{{"--instant", "extra"}, "unexpected argument \"extra\""},
             Case{{"--firmware-text", tooLong}, "--firmware-text takes at most 72 characters, not 73"},
             Case{{"--board", "0", "--firmware-text", QString(37, 'F')},
                  "--firmware-text takes at most 36 characters with --board 0, not 37"},
             Case{{"--firmware-text", fits}, nullptr},
             Case{{"--board", "0", "--firmware-text", QString(36, 'F')}, nullptr},
             Case{{"--bogus"}, "Unknown option 'bogus'; see --help"},
             Case{{"--type", "70000"}, "--type must be a whole number from 0 to 65535, not \"70000\""},
             Case{{"--delay", "\x1B[2J"}, "--delay must be a whole number from 0 to 3600000, not \"\\x1b[2J\""},
             Case{{"--fault-commands", "999"}, "--fault-commands takes command codes from 1 to 12"},
             Case{{"--fault-commands", "8,0"}, "--fault-commands takes command codes from 1 to 12"},
             Case{{"--short-frames", "--long-frames"}, "--short-frames and --long-frames exclude each other"},
             Case{{"--firmware-text", QString::fromUtf8("FW \u03A9 2.40")},
                  "--firmware-text holds U+03A9, which Windows-1252, the sensor's code page, lacks"},
             Case{{"--firmware-text", QString::fromUtf8("FW \U0001F600")}, "--firmware-text holds U+1F600"},
             Case{{"--fault-commands", "12", "--firmware-text", QString::fromUtf8("\u20AC \u00B5m \u2030")}, nullptr},
         }) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess sim;
        sim.start(program, c.args);
        ASSERT_TRUE(sim.waitForStarted());
        if (c.says == nullptr) {
            // Accepted: it serves, printing its device, until told to end.
            ASSERT_TRUE(sim.waitForReadyRead(10000)) << sim.readAllStandardError().toStdString();
            EXPECT_TRUE(sim.readLine().startsWith("/dev/"));
            sim.terminate();
            EXPECT_TRUE(sim.waitForFinished(10000));
            continue;
        }
        ASSERT_TRUE(sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sim.exitCode(), 2);
        const std::string err = sim.readAllStandardError().toStdString();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
        EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << "no pty served";
    }
}

// Each character of the firmware text goes out as its Windows-1252 byte,
// none as the 0x1A an encoder puts for what it lacks.
TEST(SensorSimProgram, SendsTheFirmwareTextInWindows1252)
{
    QProcess sim;
    sim.start(SimulatorProgram(), {"--instant", "--firmware-text", QString::fromUtf8("\u20AC 2.40 \u00B5m \u2030 \u0178")});
    ASSERT_TRUE(sim.waitForReadyRead(10000)) << sim.readAllStandardError().toStdString();
    const QString device = QString::fromLatin1(sim.readLine()).trimmed();
    QProcess info;
    info.start(QStringLiteral(TARNOVCTL_PATH), {"info", "--port", device});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_NE(info.readAllStandardOutput().toStdString().find("firmware: \u20AC 2.40 \u00B5m \u2030 \u0178\n"),
              std::string::npos);
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
}

}  // namespace
}  // namespace tarnov::sim
