// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing is lost unaccounted when the broker goes away in the middle of a
// run on a paced line: every seq is received or counted as dropped, and what
// QoS 1 brings twice is known by its seq. A broker that hangs never holds up
// measuring, nor the end of a client it never accepted.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mqtt/loopback_peer.h"
#include "mqtt/raw_publisher.h"
#include "mqtt/running_program.h"
#include "platform/io/port_address.h"
#include "publish/alarm_message.h"
#include "publish/mqtt_client.h"
#include "publish/mqtt_messages.h"
#include "support/full_backlog_server.h"
#include "support/mosquitto_broker.h"
#include "support/published_counts.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

// The seq numbers of a sensor's lines in a watch's output, in their order.
std::vector<std::int64_t> WatchedSeqs(const std::string& out, const std::string& sensorId)
{
    std::vector<std::int64_t> seqs;
    std::stringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(sensorId + ",", 0) == 0)
            seqs.push_back(std::stol(line.substr(sensorId.size() + 1)));
    return seqs;
}

std::unique_ptr<RunningProgram> Tarnovctl(const QStringList& args)
{
    return std::make_unique<RunningProgram>(QStringLiteral(TARNOVCTL_PATH), args);
}

TEST(BrokerOutage, EverySeqIsReceivedOrCountedAsDroppedAcrossARestart)
{
    MosquittoBroker broker;
    broker.Start();
    const std::string url = broker.url("plant");
    SimulatedSensor sensor(sim::SensorConfig{}, sim::LineOptions{});  // paced at 19200 baud
    // A session the broker keeps, so that the watch misses nothing while
    // the broker is away.
    auto watch = Tarnovctl({"watch", "--mqtt", QString::fromStdString(url), "--session", "outage-watch"});
    ASSERT_TRUE(watch->WaitForError("subscribed to")) << watch->Err();
    // A queue too small for the outage, so that some are dropped.
    auto publisher = Tarnovctl({"measure", "--port", QString::fromStdString(sensor.device()), "--mqtt",
                                QString::fromStdString(url), "--sensor-id", "s1", "--duration", "13",
                                "--mqtt-queue", "40"});
    ASSERT_TRUE(publisher->WaitForError("connected to")) << publisher->Err();
    std::this_thread::sleep_for(3s);
    broker.Stop();
    std::this_thread::sleep_for(5s);
    broker.Start();

    EXPECT_EQ(publisher->Finish(), 4) << "messages were dropped: " << publisher->Err();
    const PublishedCounts counts = CountsIn(publisher->Err());
    ASSERT_GT(counts.published, 200) << publisher->Err();
    EXPECT_GT(counts.dropped, 0) << publisher->Err();
    EXPECT_EQ(counts.undelivered, 0) << publisher->Err();
    EXPECT_EQ(counts.delivered + counts.dropped + counts.undelivered, counts.published);
    EXPECT_NE(publisher->Err().find("lost the connection"), std::string::npos) << publisher->Err();

    // Everything the broker took reaches the watch, once each, in order.
    EXPECT_TRUE(watch->WaitFor([&](const std::string& out, const std::string&) {
        return static_cast<std::int64_t>(WatchedSeqs(out, "s1").size()) >= counts.delivered;
    })) << watch->Out();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Finish(), 0);
    const std::vector<std::int64_t> seqs = WatchedSeqs(watch->Out(), "s1");
    EXPECT_EQ(static_cast<std::int64_t>(seqs.size()), counts.delivered);
    EXPECT_TRUE(std::is_sorted(seqs.begin(), seqs.end()));
    EXPECT_EQ(std::set<std::int64_t>(seqs.begin(), seqs.end()).size(), seqs.size()) << "no seq twice";
    ASSERT_FALSE(seqs.empty());
    EXPECT_EQ(seqs.front(), 1);
    EXPECT_EQ(seqs.back(), counts.published) << "the newest are kept, the oldest dropped";
    EXPECT_NE(watch->Err().find(std::to_string(counts.dropped) + " missing"), std::string::npos) << watch->Err();
}

TEST(BrokerOutage, TheWatchPrintsAMessageThatComesAgainOnceAndCountsTheGapsSinceItJoined)
{
    MosquittoBroker broker;
    broker.Start();
    const std::string url = broker.url("p");
    auto watch = Tarnovctl({"watch", "--mqtt", QString::fromStdString(url), "--count", "3"});
    ASSERT_TRUE(watch->WaitForError("subscribed to")) << watch->Err();

    RawPublisher client(broker);
    // An alarm again, as QoS 1 may bring it; another rule broken by the same
    // measurement is an alarm of its own.
    const std::string trend = AlarmMessage(Violation{RunRule::SixTrending, {3, {}, 512.0}, {500.0, 7.5}, {3}});
    for (const std::string& alarm :
         {trend, trend, AlarmMessage(Violation{RunRule::BeyondLimits, {3, {}, 512.0}, {500.0, 7.5}, {3}})})
        client.Publish("p/s9/alarm", alarm);
    MeasurementValues m;
    // A run the watch joins at 3: 4 again, as QoS 1 may bring it; 5 and 6 dropped.
    for (const int seq : {3, 4, 4, 7}) {
        m.Mvalue = static_cast<std::uint16_t>(seq * 100);
        client.Publish("p/s9/measurement", MeasurementMessage(seq, {}, m));
    }

    EXPECT_EQ(watch->Finish(), 0) << watch->Err();
    EXPECT_EQ(WatchedSeqs(watch->Out(), "s9"), (std::vector<std::int64_t>{3, 4, 7}));
    const auto alarmLines = [&watch](const std::string& rule) {
        std::size_t n = 0;
        for (std::size_t at = watch->Out().find("# s9 alarm: " + rule); at != std::string::npos;
             at = watch->Out().find("# s9 alarm: " + rule, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(alarmLines("Rule 5 "), 1u) << watch->Out();
    EXPECT_EQ(alarmLines("Rule 1 "), 1u) << watch->Out();
    EXPECT_NE(watch->Err().find("3 measurements of 1 sensors, 2 redeliveries skipped, 2 missing"), std::string::npos)
        << watch->Err();
}

// Anybody who may publish under the prefix can send any seq on a sensor's
// topic: one of 10^15 in the middle of a live run is a sequence of its own,
// and every real message after it is still printed, none missing.
TEST(BrokerOutage, OneForgedSeqOnALiveSensorsTopicHidesNoneOfItsRealMessages)
{
    MosquittoBroker broker;
    broker.Start();
    const std::string url = broker.url("p");
    auto watch = Tarnovctl({"watch", "--mqtt", QString::fromStdString(url)});
    ASSERT_TRUE(watch->WaitForError("subscribed to")) << watch->Err();
    SimulatedSensor sensor(sim::SensorConfig{}, sim::LineOptions{});  // paced: 26 a second
    auto publisher = Tarnovctl({"measure", "--port", QString::fromStdString(sensor.device()), "--mqtt",
                                QString::fromStdString(url), "--sensor-id", "s1", "--count", "80"});
    ASSERT_TRUE(watch->WaitFor([](const std::string& out, const std::string&) {
        return WatchedSeqs(out, "s1").size() >= 20;
    })) << watch->Out();
    constexpr std::int64_t kForged = 1000000000000000;
    RawPublisher(broker).Publish("p/s1/measurement", MeasurementMessage(kForged, {}, MeasurementValues{}));

    EXPECT_EQ(publisher->Finish(), 0) << publisher->Err();
    ASSERT_EQ(CountsIn(publisher->Err()).delivered, 80) << publisher->Err();
    ASSERT_TRUE(watch->WaitFor([](const std::string& out, const std::string&) {
        return out.find("# s1 status: offline") != std::string::npos;
    })) << watch->Out();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Finish(), 0);
    std::vector<std::int64_t> real = WatchedSeqs(watch->Out(), "s1");
    ASSERT_EQ(std::count(real.begin(), real.end(), kForged), 1) << "printed, for it may be a publisher's";
    real.erase(std::find(real.begin(), real.end(), kForged));
    std::vector<std::int64_t> measured(80);
    std::iota(measured.begin(), measured.end(), 1);
    EXPECT_EQ(real, measured) << "every real message printed, once and in order";
    EXPECT_NE(watch->Err().find("s1: seq 1000000000000000 after "), std::string::npos) << watch->Err();
    EXPECT_NE(watch->Err().find("watch: 81 measurements of 1 sensors, 0 redeliveries skipped, 0 missing, "
                                "0 unreadable, 1 new or forged sequences"),
              std::string::npos)
        << watch->Err();
}

TEST(BrokerOutage, ABrokerBackInThePatienceAtTheEndIsTriedAtOnce)
{
    MosquittoBroker broker;  // not there while measuring: the back-off grows to 16 s
    SimulatedSensor sensor(sim::SensorConfig{}, sim::LineOptions{});
    auto publisher = Tarnovctl({"measure", "--port", QString::fromStdString(sensor.device()), "--duration", "16",
                                "--mqtt", QString::fromStdString(broker.url("p"))});
    ASSERT_TRUE(publisher->WaitForError("waiting up to 10 s", 40s)) << publisher->Err();
    broker.Start();
    EXPECT_EQ(publisher->Finish(), 0) << publisher->Err();
    const PublishedCounts counts = CountsIn(publisher->Err());
    EXPECT_GT(counts.published, 0);
    EXPECT_EQ(counts.delivered, counts.published) << publisher->Err();
}

// A loopback port whose connections the kernel accepts and nobody serves:
// a broker that hangs.
class StalledBroker {
public:
    StalledBroker() : socket_(ListeningLoopbackSocket(port_)) {}
    ~StalledBroker() { ::close(socket_); }
    std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(port_) + "/p"; }

private:
    int port_ = 0;  // before socket_, whose making sets it
    int socket_ = -1;
};

// A loopback port that takes each connection, reads what the client sends
// first (a TLS client hello) and, a moment later, as a broker busy with its
// keys would, answers with what no TLS client takes.
class GarbledTlsPeer {
public:
    std::string url() const { return peer_.url("mqtts"); }
    int connections() const { return connections_; }

private:
    void Answer(int peer)
    {
        ++connections_;
        pollfd hello{peer, POLLIN, 0};
        char bytes[4096];
        if (::poll(&hello, 1, 5000) > 0 && ::read(peer, bytes, sizeof bytes) > 0) {
            std::this_thread::sleep_for(50ms);
            const char answer[] = "HTTP/1.0 400 Bad Request\r\n\r\n";
            [[maybe_unused]] const auto written = ::write(peer, answer, sizeof answer - 1);
        }
    }

    std::atomic<int> connections_{0};
    LoopbackPeer peer_{[this](int peer, const std::atomic<bool>&) { Answer(peer); }};  // last: it serves at once
};

TEST(BrokerOutage, AHandshakeThatFailsLateIsReportedAndTriedAgainAtTheBackOffsPace)
{
    GarbledTlsPeer peer;
    SimulatedSensor sensor;
    auto publisher = Tarnovctl({"measure", "--port", QString::fromStdString(sensor.device()), "--count", "1",
                                "--mqtt", QString::fromStdString(peer.url())});
    EXPECT_EQ(publisher->Finish(), 4) << publisher->Err();
    EXPECT_NE(publisher->Err().find("cannot connect to " + peer.url().substr(0, 17)), std::string::npos)
        << publisher->Err();
    // 0.5 s doubling, begun again at the end: a handful of tries in 10 s.
    EXPECT_GE(peer.connections(), 2);
    EXPECT_LE(peer.connections(), 20) << "tried again at once, over and over";
}

TEST(BrokerOutage, AClientTheBrokerNeverAcceptedEndsWithoutWaitingOutItsPatience)
{
    FullBacklogServer nowhere;  // the handshake hangs, as with a broker's host switched off
    MqttClient::Options options;
    options.address.host = "127.0.0.1";
    options.address.port = platform::ParsePortName(nowhere.device(), false).port;
    std::string error;
    auto client = MqttClient::Make(options, {}, error);
    ASSERT_TRUE(client) << error;
    client->Turn(10ms);
    ASSERT_TRUE(client->open()) << "the connection is under way";
    // Waiting, it would end only at the library's own give-up, its 30 s keep-alive.
    const auto start = std::chrono::steady_clock::now();
    client->Disconnect(60s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "it waited for a goodbye that nobody could take";
}

TEST(BrokerOutage, ABrokerThatHangsNeverHoldsUpMeasuring)
{
    StalledBroker broker;
    SimulatedSensor sensor;
    QTemporaryDir dir;
    auto publisher = Tarnovctl({"measure", "--port", QString::fromStdString(sensor.device()), "--count", "300",
                                "--mqtt", QString::fromStdString(broker.url()), "--csv", dir.filePath("m.csv")});
    // Every reply is written while the broker has not even answered the
    // connection; then the broker gets its patience and the count is told.
    EXPECT_EQ(publisher->Finish(), 4) << publisher->Err();
    EXPECT_NE(publisher->Err().find("300 measurements in"), std::string::npos) << publisher->Err();
    EXPECT_EQ(CountsIn(publisher->Err()).undelivered, 300) << publisher->Err();
    QFile csv(dir.filePath("m.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    int rows = 0;
    for (const QByteArray& line : csv.readAll().split('\n'))
        rows += !line.isEmpty() && !line.startsWith('#') && !line.startsWith("time_iso8601");
    EXPECT_EQ(rows, 300);
}

}  // namespace
}  // namespace tarnov::testing
