// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl watch in a terminal (a pty, read at its master as a terminal
// emulator reads it) while a stranger publishes escape sequences under the
// prefix: a clipboard write, a line erased, C1 controls, bidi overrides, NUL,
// a fake row, ill-formed UTF-8. The terminal receives none of it raw, and a
// measurement whose time or numbers are not what they claim is not printed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QString>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "mqtt/raw_publisher.h"
#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"
#include "sim/pty_end.h"
#include "support/mosquitto_broker.h"
#include "support/text_lines.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

// tarnovctl with its standard output and standard error on a pty, as in a
// terminal window; what it writes is read from the pty's master.
class InATerminal {
public:
    explicit InATerminal(const QStringList& args)
    {
        const std::string device = terminal_.device();
        process_.setChildProcessModifier([device] {
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        });
        process_.start(QStringLiteral(TARNOVCTL_PATH), args);
    }
    ~InATerminal()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Reads what the terminal received until it holds text or limit passes.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit = 30s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until)
            ReadFor(50ms);
        return received_.find(text) != std::string::npos;
    }

    // The exit status once the program ended by itself; everything it wrote read.
    int Finish()
    {
        const bool ended = process_.waitForFinished(30000);
        ReadFor(200ms);
        return ended && process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    const std::string& received() const { return received_; }

private:
    void ReadFor(std::chrono::milliseconds wait)
    {
        pollfd ready{terminal_.fd(), POLLIN, 0};
        while (::poll(&ready, 1, static_cast<int>(wait.count())) > 0 && (ready.revents & POLLIN)) {
            char bytes[4096];
            const ssize_t n = ::read(terminal_.fd(), bytes, sizeof bytes);
            if (n <= 0)
                return;  // EIO: the program and its pty end are gone
            received_.append(bytes, static_cast<std::size_t>(n));
        }
    }

    sim::PtyEnd terminal_;
    QProcess process_;
    std::string received_;
};

// A measurement message of seq whose JSON has `from` replaced by `to`.
std::string MeasurementWith(std::uint64_t seq, const std::string& from, const std::string& to)
{
    std::string json = MeasurementMessage(seq, {}, MeasurementValues{});
    json.replace(json.find(from), from.size(), to);
    return json;
}

// What a terminal would obey: C0 but the line end, DEL, C1, the bidi
// overrides and isolates; the text is ill-formed UTF-8 when it does not
// survive a round trip.
std::vector<std::string> ObeyedIn(const std::string& received)
{
    std::vector<std::string> found;
    const QString text = QString::fromUtf8(received);
    if (text.toUtf8().toStdString() != received)
        found.push_back("ill-formed UTF-8");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if ((c < 0x20 && !lineEnd) || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069))
            found.push_back("U+" + QString::number(c, 16).toStdString() + " at " + std::to_string(i));
    }
    return found;
}

TEST(WatchInATerminal, NothingAStrangerPublishesReachesTheTerminalRaw)
{
    MosquittoBroker broker;
    broker.Start();
    InATerminal watch({"watch", "--mqtt", QString::fromStdString(broker.url("p")), "--count", "2"});
    ASSERT_TRUE(watch.ReadUntil("subscribed to")) << watch.received();

    RawPublisher stranger(broker);
    const std::string time = "\"time\":\"1970-01-01T00:00:00.000+00:00\"";
    const std::vector<std::string> notMeasurements{
        MeasurementWith(1, time, "\"time\":\"\\u001b]52;c;aGk=\\u0007\""),    // the clipboard
        MeasurementWith(2, time, "\"time\":\"\\r\\u001b[2K\\u001b[1A\""),      // erase the line, up one
        MeasurementWith(3, time, "\"time\":\"\\u009b2J\""),                    // C1 CSI: clear the screen
        MeasurementWith(4, time, "\"time\":\"\\u202e1970-01-01T00:00:00Z\""),  // bidi override
        MeasurementWith(5, time, "\"time\":\"1970-01-01T00:00:00Z\\u0000\""),
        MeasurementWith(6, time, "\"time\":\"1970-01-01T00:00:00Z\\n1970-01-01T00:00:00Z,9,9\""),  // a fake row
        MeasurementWith(7, "\"Ledge\":0", "\"Ledge\":\"\\u001b[2J\""),
    };
    for (const std::string& payload : notMeasurements)
        stranger.Publish("p/s1/measurement", payload);
    stranger.Publish("p/s1/info", "\x1B]0;owned\x07 \xFF\xFE \xC2\x9B" "2J \xE2\x80\xAE" "evil " + std::string(1, '\0') +
                                      " end");
    stranger.Publish("p/s1/status", "\r\x1B[2K\x1B[1Aonline");
    std::string alarm = AlarmMessage(Violation{RunRule::SixTrending, {3, {}, 512.0}, {500.0, 7.5}, {3}});
    const std::string name = "6 in a row rising or falling";
    stranger.Publish("p/s1/alarm", alarm.replace(alarm.find(name), name.size(), "\\u001b[2Jgone"));
    stranger.Publish("p/s1/alarm", "{\"rule\":9}");
    stranger.Publish("p/s1/state", "\x1B[2Kin control");
    // JSON, and what a terminal obeys only in its strings, where JSON may escape it.
    const std::string firmware = "v2.40 \"x\" \xC2\x9B" "2J \xE2\x80\xAE" "evil\x7F";
    stranger.Publish("p/s2/info", "{\"sensor_id\":\"s2\",\r\n\t\"firmware\":\"v2.40 \\\"x\\\" \xC2\x9B" "2J \xE2\x80\xAE" "evil\x7F\"}");
    stranger.Publish("p/\u202Eevil/measurement", MeasurementMessage(8, {}, MeasurementValues{}));
    stranger.Publish("p/s1/measurement", MeasurementMessage(9, {}, MeasurementValues{}));

    EXPECT_EQ(watch.Finish(), 0) << watch.received();
    const std::string& got = watch.received();
    EXPECT_EQ(ObeyedIn(got), std::vector<std::string>{}) << got;
    EXPECT_NE(got.find("# s1 info: \\x1b]0;owned\\x07 \uFFFD\uFFFD \\x9b2J \\u202eevil \\x00 end"), std::string::npos)
        << got;
    EXPECT_NE(got.find("# s1 status: \\r\\x1b[2K\\x1b[1Aonline"), std::string::npos) << got;
    EXPECT_NE(got.find("# s1 alarm: Rule 5 (\\x1b[2Jgone) at seq 3, 1970-01-01T00:00:00.000+00:00: Mvalue 512;"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("# s1 state: \\x1b[2Kin control"), std::string::npos) << got;
    const std::string jsonInfo = "# s2 info: ";
    const auto info = got.find(jsonInfo);
    ASSERT_NE(info, std::string::npos) << got;
    const std::string json = got.substr(info + jsonInfo.size(), got.find('\n', info) - info - jsonInfo.size());
    QJsonParseError error{};
    const QJsonObject fields = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "the info is JSON still: " << json;
    EXPECT_EQ(fields["firmware"].toString().toStdString(), firmware) << json;
    EXPECT_EQ(json.substr(0, 18), "{\"sensor_id\":\"s2\",") << "its fields in their order";
    EXPECT_NE(got.find("\\u202eevil,8,1970-01-01T00:00:00.000+00:00,"), std::string::npos) << got;
    std::vector<std::string> rows;
    for (const std::string& line : Lines(got))
        if (line.find(",1970-01-01T") != std::string::npos)
            rows.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(rows, (std::vector<std::string>{"\\u202eevil", "s1"})) << "only the two measurements: " << got;
    EXPECT_NE(got.find("watch: 2 measurements of 2 sensors, 0 redeliveries skipped, 0 missing, 8 unreadable"),
              std::string::npos)
        << got;
}

}  // namespace
}  // namespace tarnov::testing
