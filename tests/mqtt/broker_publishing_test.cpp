// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl publishing to a real Mosquitto broker and watching it: several
// sensors side by side, the retained info, the last will, credentials, TLS,
// and settings refused before the sensor is asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mqtt/running_program.h"
#include "publish/mqtt_subscriber.h"
#include "support/acl_broker.h"
#include "support/credentials_file.h"
#include "support/file_system_fixtures.h"
#include "support/mosquitto_broker.h"
#include "support/published_counts.h"
#include "support/resident_memory.h"
#include "support/simulated_sensor.h"
#include "support/text_lines.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

std::string Joined(const std::vector<std::string>& fields, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < fields.size(); ++i)
        text += (i > from ? "," : "") + fields[i];
    return text;
}

std::unique_ptr<RunningProgram> Tarnovctl(const QStringList& args,
                                          const QProcessEnvironment& environment =
                                              QProcessEnvironment::systemEnvironment())
{
    return std::make_unique<RunningProgram>(QStringLiteral(TARNOVCTL_PATH), args, environment);
}

QStringList MeasureArgs(const std::string& device, const std::string& url, const QStringList& more)
{
    return QStringList{"measure", "--port", QString::fromStdString(device), "--mqtt", QString::fromStdString(url)} +
           more;
}

// A watch that has subscribed.
std::unique_ptr<RunningProgram> Watch(const std::string& url, const QStringList& more = {})
{
    auto watch = Tarnovctl(QStringList{"watch", "--mqtt", QString::fromStdString(url)} + more);
    EXPECT_TRUE(watch->WaitForError("subscribed to")) << watch->Err();
    return watch;
}

bool Has(RunningProgram& program, const std::string& line)
{
    const auto lines = Lines(program.Out());
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(BrokerPublishing, ThreeSensorsSideBySideEachArriveWholeAndInOrder)
{
    MosquittoBroker broker;
    broker.Start();
    const std::string url = broker.url("plant/hall-2");
    SimulatedSensor sensors[3];
    QTemporaryDir dir;
    auto watch = Watch(url);
    std::vector<std::unique_ptr<RunningProgram>> publishers;
    for (int i = 0; i < 3; ++i)
        publishers.push_back(Tarnovctl(MeasureArgs(
            sensors[i].device(), url,
            {"--count", "60", "--sensor-id", QString("gauge-%1").arg(i), "--csv", dir.filePath(QString::number(i))})));
    for (auto& publisher : publishers) {
        EXPECT_EQ(publisher->Finish(), 0) << publisher->Err();
        const PublishedCounts counts = CountsIn(publisher->Err());
        EXPECT_EQ(counts.published, 60);
        EXPECT_EQ(counts.delivered, 60) << publisher->Err();
    }
    EXPECT_TRUE(watch->WaitFor([&](const std::string&, const std::string&) {
        return Has(*watch, "# gauge-0 status: offline") && Has(*watch, "# gauge-1 status: offline") &&
               Has(*watch, "# gauge-2 status: offline");
    })) << watch->Out();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Finish(), 0);
    EXPECT_NE(watch->Err().find("watch: 180 measurements of 3 sensors, 0 redeliveries skipped, 0 missing"),
              std::string::npos)
        << watch->Err();

    // Each sensor's lines in the order measured, with the values and the
    // time its own CSV has.
    std::map<std::string, std::vector<std::string>> watched;
    for (const std::string& line : Lines(watch->Out())) {
        const auto fields = Fields(line);
        if (line.rfind('#', 0) == 0 || fields[0] == "sensor_id")
            continue;
        auto& lines = watched[fields[0]];
        EXPECT_EQ(fields[1], std::to_string(lines.size() + 1)) << line;
        lines.push_back(fields[2] + "," + Joined(fields, 3));
    }
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> measured;
        for (const std::string& line : Lines(FileText(dir.filePath(QString::number(i)))))
            if (line.rfind('#', 0) != 0 && line.rfind("time_iso8601", 0) != 0)
                measured.push_back(Fields(line)[0] + "," + Joined(Fields(line), 2));
        ASSERT_EQ(measured.size(), 60u);
        EXPECT_EQ(watched["gauge-" + std::to_string(i)], measured) << "gauge-" << i;
    }
}

// What a subscriber of the test's own received.
struct Received {
    std::vector<MqttSubscriber::Message> messages;

    const MqttSubscriber::Message* Last(const std::string& kind) const
    {
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
            if (m->topic.kind == kind)
                return &*m;
        return nullptr;
    }
};

std::unique_ptr<MqttSubscriber> Subscriber(const MosquittoBroker& broker, const std::string& prefix,
                                           Received& received)
{
    std::string error;
    MqttAddress address;
    address.host = "127.0.0.1";
    address.port = broker.port();
    address.prefix = prefix;
    MqttSubscriber::Handlers handlers;
    handlers.message = [&received](const MqttSubscriber::Message& m) { received.messages.push_back(m); };
    auto subscriber = MqttSubscriber::Make(address, {}, "", "", handlers, error);
    EXPECT_TRUE(subscriber) << error;
    return subscriber;
}

bool TurnUntil(MqttSubscriber& subscriber, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < until)
        subscriber.Turn(50ms);
    return done();
}

TEST(BrokerPublishing, TheInfoIsRetainedAndAVanishedPublisherLeavesItsLastWill)
{
    MosquittoBroker broker;
    broker.Start();
    SimulatedSensor sensor;
    auto publisher =
        Tarnovctl(MeasureArgs(sensor.device(), broker.url("site"), {"--count", "0", "--sensor-id", "line-1"}));
    ASSERT_TRUE(publisher->WaitForError("connected to")) << publisher->Err();

    Received received;
    auto late = Subscriber(broker, "site", received);
    ASSERT_TRUE(TurnUntil(*late, [&] { return received.Last("info") && received.Last("status"); }));
    const MqttSubscriber::Message& info = *received.Last("info");
    EXPECT_TRUE(info.retained) << "a subscriber that comes later still learns what the sensor is";
    EXPECT_EQ(info.topic.sensorId, "line-1");
    const QJsonObject fields = QJsonDocument::fromJson(QByteArray::fromStdString(info.payload)).object();
    EXPECT_EQ(fields["sensor_id"].toString(), "line-1");
    EXPECT_EQ(fields["port"].toString().toStdString(), sensor.device());
    EXPECT_TRUE(fields["sensor_type"].toString().startsWith("ccdtype 1 ")) << info.payload;
    EXPECT_TRUE(fields["firmware"].toString().contains("2.40")) << info.payload;
    EXPECT_EQ(fields["program"].toString(), "tarnovctl " TARNOV_VERSION);
    EXPECT_EQ(fields["parameters"].toObject()["slope"].toInt(), 1024) << info.payload;
    EXPECT_EQ(received.Last("status")->payload, "online");
    ASSERT_TRUE(TurnUntil(*late, [&] { return received.Last("measurement") != nullptr; }));

    publisher->Signal(SIGKILL);  // no farewell: only the broker can tell
    ASSERT_TRUE(TurnUntil(*late, [&] { return received.Last("status")->payload == "offline"; }));
    EXPECT_FALSE(received.Last("status")->retained) << "sent as it happened";

    Received afterwards;
    auto later = Subscriber(broker, "site", afterwards);
    ASSERT_TRUE(TurnUntil(*later, [&] { return afterwards.Last("status") && afterwards.Last("info"); }));
    EXPECT_EQ(afterwards.Last("status")->payload, "offline") << "the will is kept for who comes later";
}

// A broker that asks for a user name and password.
struct PasswordBroker {
    PasswordBroker() : broker(PasswordConfig())
    {
        QProcess passwords;
        passwords.start("mosquitto_passwd", {"-b", "-c", broker.folder() + "/passwords", "alice", "s3cret:x"});
        passwords.waitForFinished(10000);
        EXPECT_EQ(passwords.exitCode(), 0) << passwords.readAllStandardError().toStdString();
        broker.Start();
    }
    static std::string PasswordConfig() { return "allow_anonymous false\npassword_file %FOLDER%/passwords"; }
    MosquittoBroker broker;
};

TEST(BrokerPublishing, CredentialsComeFromAFileOrTheEnvironmentAndAWrongOneIsReported)
{
    PasswordBroker secured;
    SimulatedSensor sensor;
    QTemporaryDir dir;
    const auto openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString good = WriteCredentialsFile(dir.filePath("good"), "alice\ns3cret:x\n", openToAll);
    const QString wrong = WriteCredentialsFile(dir.filePath("wrong"), "alice\nguess\n");
    const std::string url = secured.broker.url("p");
    auto fromFile = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "5", "--mqtt-credentials", good}));
    EXPECT_EQ(fromFile->Finish(), 0) << fromFile->Err();
    EXPECT_EQ(CountsIn(fromFile->Err()).delivered, 5);
    EXPECT_NE(fromFile->Err().find("tarnovctl: mqtt: the credentials file \"" + good.toStdString() +
                                   "\" is open to others (permissions 0644)"),
              std::string::npos)
        << "used, with a warning as ssh gives: " << fromFile->Err();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNOV_MQTT_USERNAME", "alice");
    environment.insert("TARNOV_MQTT_PASSWORD", "s3cret:x");
    auto fromEnvironment = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "5"}), environment);
    EXPECT_EQ(fromEnvironment->Finish(), 0) << fromEnvironment->Err();
    EXPECT_EQ(CountsIn(fromEnvironment->Err()).delivered, 5);

    auto refused = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "5", "--mqtt-credentials", wrong}));
    EXPECT_EQ(refused->Finish(), 4) << refused->Err();
    EXPECT_NE(refused->Err().find("refused the connection"), std::string::npos) << refused->Err();
    EXPECT_NE(refused->Err().find("next try in"), std::string::npos) << "it keeps trying";
    EXPECT_EQ(CountsIn(refused->Err()).undelivered, 5) << refused->Err();
    EXPECT_EQ(refused->Err().find("guess"), std::string::npos) << "the password is never shown";
}

// MQTT 5 lets the broker say in its acknowledgement that it refused a
// publish; a user who may only read publishes nothing, and says so.
TEST(BrokerPublishing, EveryPublishTheBrokersAclRefusesIsUndeliveredAndTheReasonIsGiven)
{
    AclBroker acl;
    const std::string url = acl.broker.url("plant");
    SimulatedSensor sensor;
    auto watch = Tarnovctl({"watch", "--mqtt", QString::fromStdString(url)}, AclBroker::As("reader"));
    ASSERT_TRUE(watch->WaitForError("subscribed to")) << watch->Err();

    auto writer = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "5", "--sensor-id", "w"}), AclBroker::As("writer"));
    EXPECT_EQ(writer->Finish(), 0) << writer->Err();
    EXPECT_EQ(CountsIn(writer->Err()).delivered, 5) << writer->Err();

    auto reader = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "20", "--sensor-id", "r"}), AclBroker::As("reader"));
    EXPECT_EQ(reader->Finish(), 4) << reader->Err();
    const PublishedCounts counts = CountsIn(reader->Err());
    EXPECT_EQ(counts.published, 20) << reader->Err();
    EXPECT_EQ(counts.delivered, 0);
    EXPECT_EQ(counts.undelivered, 20);
    EXPECT_NE(reader->Err().find("tarnovctl: mqtt: the broker refused: not authorized (plant/r/measurement)\n"),
              std::string::npos)
        << reader->Err();
    EXPECT_NE(reader->Err().find("to plant/r/measurement; the broker refused 20: not authorized\n"), std::string::npos)
        << "in the summary: " << reader->Err();

    ASSERT_TRUE(watch->WaitFor([&](const std::string& out, const std::string&) {
        return out.find("# w status: offline") != std::string::npos;
    })) << watch->Out();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Finish(), 0);
    std::vector<std::string> sensors;
    for (const std::string& line : Lines(watch->Out()))
        if (line.rfind('#', 0) != 0 && line.rfind("sensor_id,", 0) != 0)
            sensors.push_back(Fields(line).at(0));
    EXPECT_EQ(sensors, std::vector<std::string>(5, "w")) << "nothing of the reader's reached a subscriber";
}

// Runs openssl in folder; false when it failed.
bool OpenSsl(const QString& folder, const QStringList& args)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start("openssl", args);
    const bool done = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    EXPECT_TRUE(done) << "openssl " << args.join(' ').toStdString() << ": "
                      << openssl.readAllStandardError().toStdString();
    return done;
}

// A CA of the test's own (ca.pem), certificates it signed for 127.0.0.1
// (server.pem, server.key) and for another name (elsewhere.pem, .key), and a
// CA that signed nothing here (other.pem).
void MakeCertificates(const QString& folder)
{
    const QStringList key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    for (const auto& [name, names] : {std::pair{"server", "IP:127.0.0.1"}, std::pair{"elsewhere", "DNS:elsewhere.test"}}) {
        QFile extensions(folder + "/" + name + ".ext");
        ASSERT_TRUE(extensions.open(QIODevice::WriteOnly));
        extensions.write(QByteArray("subjectAltName=") + names + "\n");
    }
    for (const char* ca : {"ca", "other"})
        ASSERT_TRUE(OpenSsl(folder, QStringList{"req", "-x509"} + key +
                                        QStringList{"-keyout", QString(ca) + ".key", "-out", QString(ca) + ".pem",
                                                    "-days", "2", "-subj", QString("/CN=Test CA ") + ca}));
    for (const QString name : {"server", "elsewhere"}) {
        ASSERT_TRUE(OpenSsl(folder, QStringList{"req"} + key +
                                        QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name}));
        ASSERT_TRUE(OpenSsl(folder, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                                     "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"}));
    }
}

TEST(BrokerPublishing, OverTlsTheBrokersCertificateAndNameAreChecked)
{
    MosquittoBroker broker("cafile %FOLDER%/ca.pem\ncertfile %FOLDER%/server.pem\nkeyfile %FOLDER%/server.key");
    MakeCertificates(broker.folder());
    broker.Start();
    SimulatedSensor sensor;
    const std::string url = broker.url("p", "mqtts");
    auto trusted =
        Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "3", "--mqtt-ca", broker.folder() + "/ca.pem"}));
    EXPECT_EQ(trusted->Finish(), 0) << trusted->Err();
    EXPECT_EQ(CountsIn(trusted->Err()).delivered, 3);

    // Without a CA file, the system's CAs; OpenSSL takes SSL_CERT_FILE for
    // them, as a plant's computer with its CA installed would have it.
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    system.insert("SSL_CERT_FILE", broker.folder() + "/ca.pem");
    auto systemTrusts = Tarnovctl(MeasureArgs(sensor.device(), url, {"--count", "3"}), system);
    EXPECT_EQ(systemTrusts->Finish(), 0) << systemTrusts->Err();
    EXPECT_EQ(CountsIn(systemTrusts->Err()).delivered, 3);

    // Signed by a CA not trusted, or by the CA trusted for another name than
    // the URL's host.
    const QString certificates = broker.folder();
    MosquittoBroker elsewhere(("cafile " + certificates + "/ca.pem\ncertfile " + certificates +
                               "/elsewhere.pem\nkeyfile " + certificates + "/elsewhere.key")
                                  .toStdString());
    elsewhere.Start();
    const std::pair<std::string, QStringList> untrusted[] = {
        {url, {"--mqtt-ca", certificates + "/other.pem"}},
        {url, {}},
        {elsewhere.url("p", "mqtts"), {"--mqtt-ca", certificates + "/ca.pem"}},
    };
    system.insert("SSL_CERT_FILE", broker.folder() + "/other.pem");
    for (const auto& [address, options] : untrusted) {
        // A broker that is never trusted takes nothing, however long it is given.
        auto stranger = Tarnovctl(
            MeasureArgs(sensor.device(), address, QStringList{"--count", "3", "--mqtt-patience", "1"} + options), system);
        EXPECT_EQ(stranger->Finish(), 4) << stranger->Err();
        EXPECT_NE(stranger->Err().find("certificate verify failed"), std::string::npos) << stranger->Err();
        EXPECT_EQ(CountsIn(stranger->Err()).delivered, 0);
    }
}

// The files among them are what no credentials or CA file is: refused from
// what the system says of them before a byte is read (a 2 GiB file that
// takes no disk space, a FIFO, /proc/kmsg, whose read waits for the
// kernel's next message), so tarnovctl neither waits nor fills its memory.
TEST(BrokerPublishing, SettingsThatCannotBeUsedAreRefusedBeforeTheSensorIsAsked)
{
    SimulatedSensor sensor;
    QTemporaryDir dir;
    MakeSparseFile(dir.filePath("huge"), off_t{2} << 30);
    const WatchedFifo fifo(dir.filePath("fifo"));
    ASSERT_TRUE(fifo.made());
    WriteCredentialsFile(dir.filePath("control"), "alice\x1B[2J\ns3cret\n");
    const QString device = QString::fromStdString(sensor.device());
    const QStringList plain{"--mqtt", "mqtt://127.0.0.1/p"};
    const QStringList tls{"--mqtt", "mqtts://127.0.0.1/p"};
    std::vector<std::pair<QStringList, std::string>> cases = {
        {{"--mqtt", "mqtt://alice:s3cret@127.0.0.1/p"}, "TARNOV_MQTT_PASSWORD"},
        {{"--mqtt", "tcp://127.0.0.1"}, "mqtt://"},
        {plain + QStringList{"--sensor-id", "line/1"}, "one topic level"},
        {plain + QStringList{"--mqtt-credentials", dir.filePath("none")}, "No such file or directory"},
        {plain + QStringList{"--mqtt-credentials", dir.path()}, "not a regular file"},
        {plain + QStringList{"--mqtt-credentials", dir.filePath("huge")}, "holds 2147483648 bytes, more than the 65536"},
        {plain + QStringList{"--mqtt-credentials", dir.filePath("fifo")}, "it is a FIFO (named pipe)"},
        {plain + QStringList{"--mqtt-credentials", dir.filePath("control")},
         "the user name in the credentials file \"" + dir.filePath("control").toStdString() +
             "\" holds a control character"},
        {plain + QStringList{"--mqtt-ca", dir.path()}, "mqtts://"},
        {tls + QStringList{"--mqtt-ca", dir.filePath("none")}, "No such file or directory"},
        {tls + QStringList{"--mqtt-ca", dir.filePath("huge")}, "holds 2147483648 bytes, more than the 4194304"},
        {tls + QStringList{"--mqtt-ca", dir.filePath("fifo")}, "it is a FIFO (named pipe)"},
        {plain + QStringList{"--mqtt-queue", "0"}, "at least one"},
    };
    if (const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK); kmsg >= 0) {  // root only
        ::close(kmsg);
        cases.push_back({plain + QStringList{"--mqtt-credentials", "/proc/kmsg"}, "/proc/kmsg\" cannot be read"});
    }
    for (const auto& [options, reason] : cases) {
        auto refused = Tarnovctl(QStringList{"measure", "--port", device} + options);
        EXPECT_EQ(refused->Finish(), 2) << options.join(' ').toStdString();
        EXPECT_NE(refused->Err().find(reason), std::string::npos) << refused->Err();
        EXPECT_EQ(refused->Err().find("s3cret"), std::string::npos) << "not even a refused password is shown";
        EXPECT_EQ(refused->Err().find('\x1B'), std::string::npos) << refused->Err();
    }
    QProcessEnvironment controls = QProcessEnvironment::systemEnvironment();
    controls.insert("TARNOV_MQTT_USERNAME", "alice");
    controls.insert("TARNOV_MQTT_PASSWORD", "s3cret\r");
    auto fromEnvironment = Tarnovctl(QStringList{"measure", "--port", device} + plain, controls);
    EXPECT_EQ(fromEnvironment->Finish(), 2);
    EXPECT_NE(fromEnvironment->Err().find("TARNOV_MQTT_PASSWORD holds a control character"), std::string::npos)
        << fromEnvironment->Err();
    EXPECT_TRUE(sensor.requests().empty());
    EXPECT_LT(PeakResidentMegabytesOfChildren(), 500.0) << "no tarnovctl read a huge file whole";
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
    auto watch = Tarnovctl({"watch", "--mqtt", "mqtt://alice:s3cret@127.0.0.1/p"});
    EXPECT_EQ(watch->Finish(), 2) << watch->Err();
}

}  // namespace
}  // namespace tarnov::testing
