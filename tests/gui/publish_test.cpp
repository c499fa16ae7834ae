// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Publish measurements on real panels, against the simulated sensor
// and a real Mosquitto broker: the dialog worked with the keyboard as a user
// does, settings it refuses with their reason and nothing started, every
// reply of both live modes delivered while the lamp counts, the settings and
// publishing itself back in a new program, another port as another sensor,
// and the sensor marked offline when publishing ends.
#include <gtest/gtest.h>

#include <mosquitto.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/message_window.h"
#include "app/program_publishing.h"
#include "app/publish_dialog.h"
#include "app/remembered_state.h"
#include "files/measurement_csv.h"
#include "files/parameter_file.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"
#include "tarnovctl_get.h"
#include "publishing_fixture.h"
#include "publish/mqtt_messages.h"
#include "statistics/statistics_window.h"
#include "support/acl_broker.h"
#include "support/credentials_file.h"
#include "support/file_system_fixtures.h"
#include "support/mosquitto_broker.h"
#include "support/resident_memory.h"

namespace tarnov::testing {
namespace {

// Seqs from..to, each with the Mvalue AnswerMeasurements gave its reply.
void ExpectMeasured(const std::vector<PublishedMeasurement>& got, std::uint64_t from, std::uint64_t to)
{
    ASSERT_EQ(got.size(), to - from + 1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].seq, from + i);
        EXPECT_EQ(got[i].values.Mvalue, 101 + i % 40);
        EXPECT_EQ(got[i].values.umValue, 65537 + static_cast<std::int32_t>(i % 40));
        EXPECT_EQ(got[i].values.tVal, 120);
        EXPECT_EQ(got[i].values.anaMax, 900);
    }
}

using Publish = PublishingTest;

// The URL refused by the address's rules, the sensor id by the topic's, a
// credentials file (in the test's folder) that is none or holds what no
// broker takes; the settings then stay unremembered and nothing publishes.
struct Refused {
    const char* name;
    const char* url;
    const char* sensorId;
    const char* credentials = "";
};
const Refused kRefused[] = {
    {"not_mqtt", "http://127.0.0.1:1883/plant", ""},
    {"a_password_in_the_url", "mqtt://user:secret@127.0.0.1/plant", ""},
    {"no_port_of_tcp", "mqtt://127.0.0.1:70000/plant", ""},
    {"markup", "<b>mqtt</b>://<img src=x>", ""},
    {"a_sensor_id_of_two_levels", "mqtt://127.0.0.1/plant", "line/3"},
    {"a_sensor_id_with_a_wildcard", "mqtt://127.0.0.1/plant", "line+"},
    {"credentials_of_2_GiB", "mqtt://127.0.0.1/plant", "", "huge"},
    {"credentials_in_a_FIFO", "mqtt://127.0.0.1/plant", "", "fifo"},
    {"a_control_character_in_the_user_name", "mqtt://127.0.0.1/plant", "", "control"},
};

TEST_F(Publish, SettingsRefusedShowTheirReasonAsTextAndStartNothing)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    EXPECT_EQ(p().panel->findChild<QAction*>("actionPublishMeasurements")->shortcut(), QKeySequence("Ctrl+Shift+P"));
    EXPECT_EQ(Lamp().text(), "MQTT: off");
    PublishDialog& opened = OpenDialog();
    QStringList tabbed{opened.focusWidget()->objectName()};
    for (int i = 1; i < 8; ++i) {
        QTest::keyClick(opened.focusWidget(), Qt::Key_Tab);
        tabbed << opened.focusWidget()->objectName();
    }
    EXPECT_EQ(tabbed, (QStringList{"publishUrl", "publishSensorId", "publishCredentialsFile",
                                   "publishChooseCredentials", "publishCaFile", "publishChooseCaFile",
                                   "publishQueueBound", "publishOn"}))
        << "the URL first, then Tab down the form";
    QStringList letters;
    for (const QAbstractButton* button : opened.findChildren<QAbstractButton*>())
        letters << QKeySequence::mnemonic(button->text()).toString();
    for (const QLabel* label : opened.findChildren<QLabel*>())
        if (label->buddy())
            letters << QKeySequence::mnemonic(label->text()).toString();
    letters.removeAll(QString());
    EXPECT_GE(letters.size(), 8) << letters.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << "each Alt+letter once: "
                                                                                     << letters.join(' ').toStdString();
    QTest::keyClick(opened.focusWidget(), Qt::Key_Escape);
    const QTemporaryDir files;
    MakeSparseFile(files.filePath("huge"), off_t{2} << 30);
    const WatchedFifo fifo(files.filePath("fifo"));
    WriteCredentialsFile(files.filePath("control"), "tester\x1B]0;x\x07\nsecret\n");
    const double peakBefore = PeakResidentMegabytes();
    for (const Refused& refused : kRefused) {
        SCOPED_TRACE(refused.name);
        PublishDialog& dialog = OpenDialog();
        Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromUtf8(refused.url));
        Type(QKeySequence(Qt::ALT | Qt::Key_S), "publishSensorId", QString::fromUtf8(refused.sensorId));
        Type(QKeySequence(Qt::ALT | Qt::Key_R), "publishCredentialsFile",
             *refused.credentials ? files.filePath(refused.credentials) : QString());
        SetPublish(true);
        PressEnter();

        std::string reason;
        ASSERT_FALSE(ResolvePublishSettings(dialog.Entered(), p().publishing->PortPath(), reason));
        auto* shown = In<QLabel>("publishRefusal");
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for a correction";
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->text().toStdString(), "Not published: " + reason);
        EXPECT_EQ(p().publishing->publisher(), nullptr);
        EXPECT_FALSE(p().publishing->on());
        EXPECT_EQ(Lamp().text(), "MQTT: off");
        EXPECT_EQ(RecallPublishing().settings, PublishSettings{}) << "nothing remembered";

        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_LT(PeakResidentMegabytes() - peakBefore, 100.0) << "no file was read whole";
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
}

TEST_F(Publish, EveryReplyOfBothLiveModesReachesASubscriberWhileTheLampCounts)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    SimulatedSensor sensor;
    Start({sensor.device()});
    ShowStatisticsWindow(*p().panel, p().measurementSinks);  // it counts the same replies

    OpenDialog();
    Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromStdString(broker.url("plant")));
    EXPECT_EQ(In<QSpinBox>("publishQueueBound")->value(), 100000);
    SetPublish(true);
    QTest::mouseClick(In<QDialogButtonBox>("publishButtons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(LampShows("MQTT: connected · 0 sent")) << Lamp().text().toStdString();
    EXPECT_EQ(Lamp().accessibleName(), "Publishing: connected");
    const std::string id = Config().sensorId;
    EXPECT_EQ(In<QLineEdit>("publishSensorId")->placeholderText().toStdString(), id) << "the default shown is used";
    const std::string topic = MeasurementTopic(Config().address, id);
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(StatusTopic(Config().address, id)) == kOnline; },
                                   kBrokerWait));

    const std::string infoTopic = InfoTopic(Config().address, id);
    const auto infoTVal = [&] {
        const std::optional<std::string> info = subscriber.Last(infoTopic);
        const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(info.value_or("")));
        return json["parameters"]["tVal"].toInt(-1);
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return infoTVal() == p().params.tVal; }, kBrokerWait));
    ASSERT_NE(p().params.tVal, 120) << "the replies' tVal must be a change";

    AnswerMeasurements(sensor, 40);
    Click(p().main().BTNRun);  // returns when silence has ended run mode
    AnswerMeasurements(sensor, 40);
    Click(p().main().BTNVideo);
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Measurements(topic).size() >= 80; }, kBrokerWait));
    ExpectMeasured(subscriber.Measurements(topic), 1, 80);
    EXPECT_EQ(FindStatisticsWindow(*p().panel)->statistics().count(), 80) << "both takers got every reply";

    EXPECT_TRUE(LampShows("MQTT: connected · 80 sent")) << Lamp().text().toStdString();
    const std::string tip = Lamp().toolTip().toStdString();
    for (const std::string& part : {MqttUrl(Config().address), topic, std::string("Measured: 80")})
        EXPECT_NE(tip.find(part), std::string::npos) << part << " in " << tip;
    EXPECT_TRUE(ProcessEventsUntil([&] { return infoTVal() == 120; }, kBrokerWait))
        << "the info follows the parameter set the replies brought: " << subscriber.Last(infoTopic).value_or("");
    bool logged = false;
    for (const LoggedMessage& line : MessagesOf(p())->log().lines())
        logged = logged || line.text.startsWith("MQTT: ");
    EXPECT_TRUE(logged) << "the publisher's events are in View > Messages";

    // The program's end: what is left goes out, then the sensor is marked offline.
    const std::string status = StatusTopic(Config().address, id);
    FinishPublishing(p());
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(status) == kOffline; }, kBrokerWait));
}

// The lines of View > Messages that hold text.
int MessagesHolding(Program& p, const QString& text)
{
    int count = 0;
    for (const LoggedMessage& line : MessagesOf(p)->log().lines())
        count += line.text.contains(text) ? 1 : 0;
    return count;
}

TEST_F(Publish, ACredentialsFileOpenToOthersIsUsedWithAWarningOnTheStatusLine)
{
    const QTemporaryDir home;
    const QString credentials = WriteCredentialsFile(home.path() + "/broker-login", "tester\nsecret-pw-91\n",
                                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther);
    SimulatedSensor sensor;
    Start({sensor.device()});
    OpenDialog();
    Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl",
         QString("mqtt://127.0.0.1:%1/plant").arg(FreeLoopbackPort()));  // no broker is needed to be warned
    Type(QKeySequence(Qt::ALT | Qt::Key_R), "publishCredentialsFile", credentials);
    SetPublish(true);
    PressEnter();
    const QString warning = "MQTT: the credentials file \"" + credentials + "\" is open to others (permissions 0644)";
    ASSERT_TRUE(ProcessEventsUntil([&] { return MessagesHolding(p(), warning) > 0; }, kBrokerWait));
    ASSERT_NE(p().publishing->publisher(), nullptr) << "the file is used";
    EXPECT_EQ(Config().credentials.user, "tester");
    ProcessEventsUntil([] { return false; }, 1.0);
    EXPECT_EQ(MessagesHolding(p(), warning), 1) << "said once";
    EXPECT_EQ(MessagesHolding(p(), "secret-pw-91"), 0);
}

// A user who may only read: the broker refuses every measurement (MQTT 5
// says so in its acknowledgement), and the lamp and Messages say so.
TEST_F(Publish, MeasurementsTheBrokerRefusesTurnTheLampRedWithTheBrokersReason)
{
    AclBroker acl;
    const QTemporaryDir home;
    const QString credentials = WriteCredentialsFile(home.path() + "/reader", "reader\nreader\n");
    SimulatedSensor sensor;
    Start({sensor.device()});
    OpenDialog();
    Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromStdString(acl.broker.url("plant")));
    Type(QKeySequence(Qt::ALT | Qt::Key_S), "publishSensorId", "line-7");
    Type(QKeySequence(Qt::ALT | Qt::Key_R), "publishCredentialsFile", credentials);
    SetPublish(true);
    PressEnter();
    ASSERT_TRUE(LampShows("MQTT: connected · 0 sent")) << Lamp().text().toStdString();

    AnswerMeasurements(sensor, 10);
    Click(p().main().BTNRun);
    ASSERT_TRUE(LampShows("MQTT: refused by the broker · 10 refused")) << Lamp().text().toStdString();
    EXPECT_EQ(Lamp().accessibleName(), "Publishing: refused by the broker");
    const std::string tip = Lamp().toolTip().toStdString();
    EXPECT_NE(tip.find("taken by the broker: 0"), std::string::npos) << tip;
    EXPECT_NE(tip.find("refused by the broker: 10 (not authorized)"), std::string::npos) << tip;
    EXPECT_EQ(MessagesHolding(p(), "MQTT: the broker refused: not authorized (plant/line-7/measurement)"), 1)
        << "said once, not for every measurement";
}

TEST_F(Publish, ANewProgramPublishesAsTheLastOneWasSetAndOffMarksTheSensorOffline)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    const QTemporaryDir home;
    const QString credentials = WriteCredentialsFile(home.path() + "/broker-login", "tester\nsecret-pw-91\n");
    SimulatedSensor sensor;
    Start({sensor.device()});
    OpenDialog();
    Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromStdString(broker.url("plant")));
    Type(QKeySequence(Qt::ALT | Qt::Key_S), "publishSensorId", "line-3");
    Type(QKeySequence(Qt::ALT | Qt::Key_R), "publishCredentialsFile", credentials);
    Type(QKeySequence(Qt::ALT | Qt::Key_Q), "publishQueueBound", "500");
    SetPublish(true);
    PressEnter();
    ASSERT_TRUE(LampShows("MQTT: connected · 0 sent")) << Lamp().text().toStdString();
    EXPECT_EQ(Config().credentials.user, "tester");
    EXPECT_EQ(MessagesHolding(p(), "is open to others"), 0) << "a file readable by its owner alone";
    QFile settingsFile(ProgramSettings()->fileName());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains("secret-pw-91")) << "only the file's path is remembered";

    ProgramTest::TearDown();
    Start({sensor.device()});
    ASSERT_TRUE(LampShows("MQTT: connected · 0 sent")) << "publishing resumes: " << Lamp().text().toStdString();
    EXPECT_EQ(Config().sensorId, "line-3");
    EXPECT_EQ(Config().queueBound, 500u);
    OpenDialog();
    EXPECT_EQ(In<QLineEdit>("publishUrl")->text().toStdString(), broker.url("plant"));
    EXPECT_EQ(In<QLineEdit>("publishSensorId")->text(), "line-3");
    EXPECT_EQ(In<QLineEdit>("publishCredentialsFile")->text(), credentials);
    EXPECT_EQ(In<QSpinBox>("publishQueueBound")->value(), 500);
    EXPECT_TRUE(In<QCheckBox>("publishOn")->isChecked());
    QTest::keyClick(In<QWidget>("publishUrl")->window()->focusWidget(), Qt::Key_Escape);

    AnswerMeasurements(sensor, 10);
    Click(p().main().BTNRun);
    const std::string topic = MeasurementTopic(Config().address, "line-3");
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Measurements(topic).size() >= 10; }, kBrokerWait));
    ExpectMeasured(subscriber.Measurements(topic), 1, 10);

    const std::string status = StatusTopic(Config().address, "line-3");
    OpenDialog();
    SetPublish(false);
    PressEnter();
    EXPECT_EQ(Lamp().text(), "MQTT: off");
    EXPECT_EQ(Lamp().accessibleName(), "Publishing: off");
    EXPECT_EQ(p().publishing->publisher(), nullptr);
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(status) == kOffline; }, kBrokerWait));
    EXPECT_FALSE(RecallPublishing().on);
    AnswerMeasurements(sensor, 5);
    Click(p().main().BTNRun);
    EXPECT_EQ(p().publishing->publisher(), nullptr) << "run mode publishes nothing while off";
    EXPECT_EQ(subscriber.Measurements(topic).size(), 10u);
}

// The parameter set `tarnovctl get` reads from the sensor's RAM, as the info names it.
QJsonObject SetOfTarnovctlGet(const std::string& device, const QString& out)
{
    const ParameterFileRead read = ReadParameterFile(TarnovctlGet(device, out).toStdString());
    EXPECT_TRUE(read.packet) << read.refusal;
    ParameterSet set;
    CopyPPtoVars(read.packet.value_or(Packet{}), set);
    QJsonObject named;
    for (const auto& [name, value] : NamedParameterWords(set))
        named.insert(name, value);
    return named;
}

// A program started with publishing on tells the broker nothing of the
// sensor before it has read it: its first info is the sensor's own set,
// not the program's defaults, and "online" comes with it.
TEST_F(Publish, ARestartedProgramPublishesNoInfoBeforeTheSensorsSetIsRead)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    SimulatedSensor sensor;
    Packet ram = sensor.ram();
    const ParameterSet defaults;
    ram[8] = static_cast<std::uint16_t>(defaults.tVal + 288);  // tVal, unlike the default
    sensor.setRam(ram);
    const QTemporaryDir dir;
    const QJsonObject expected = SetOfTarnovctlGet(sensor.device(), dir.filePath("set.dat"));
    ASSERT_NE(expected["tVal"].toInt(), defaults.tVal);
    // A slow sensor: its set comes only after the broker has heard from the program.
    const std::string statusTopic = "plant/line-5/status";
    sensor.server().SetAnswerHook([&](const Frame& request, std::vector<std::uint8_t> answer) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FrameCommand(request) == cmd::GetRam && !subscriber.Last(statusTopic) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return answer;
    });

    PublishSettings settings;
    settings.url = broker.url("plant");
    settings.sensorId = "line-5";
    RememberPublishing({settings, true});  // as the last program left it
    Start({sensor.device()});
    const std::string infoTopic = "plant/line-5/info";
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(infoTopic).has_value(); }, kBrokerWait));

    std::vector<std::string> infos;
    std::vector<std::string> statusBeforeInfo;
    for (const Subscriber::Message& m : subscriber.messages()) {
        if (m.topic == infoTopic)
            infos.push_back(m.payload);
        else if (m.topic == statusTopic && infos.empty())
            statusBeforeInfo.push_back(m.payload);
    }
    const QJsonObject first = QJsonDocument::fromJson(QByteArray::fromStdString(infos.front())).object();
    EXPECT_EQ(QJsonDocument(first["parameters"].toObject()).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_FALSE(first["firmware"].toString().isEmpty()) << infos.front();
    ASSERT_FALSE(statusBeforeInfo.empty()) << "the program was on the broker before the sensor answered";
    for (const std::string& status : statusBeforeInfo)
        EXPECT_EQ(status, kConnecting) << "not online before the sensor is known";
}

// Each sensor opened through a link of its own name (a pty's number changes
// from run to run, the link's does not).
TEST_F(Publish, AnotherPortPublishesAsAnotherSensorAndTheFirstGoesOffline)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    SimulatedSensor first;
    SimulatedSensor second;
    const QTemporaryDir links;
    const QString firstLink = links.filePath("line-a");
    const QString secondLink = links.filePath("line-b");
    ASSERT_TRUE(QFile::link(QString::fromStdString(first.device()), firstLink));
    ASSERT_TRUE(QFile::link(QString::fromStdString(second.device()), secondLink));
    Start({firstLink.toStdString(), secondLink.toStdString()});
    OpenDialog();
    Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromStdString(broker.url("plant")));
    SetPublish(true);
    PressEnter();
    ASSERT_TRUE(LampShows("MQTT: connected · 0 sent")) << Lamp().text().toStdString();
    const MqttAddress address = Config().address;
    const std::string firstId = Config().sensorId;
    EXPECT_TRUE(firstId.ends_with("-line-a")) << firstId << ": the host's name and the link's";
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(StatusTopic(address, firstId)) == kOnline; },
                                   kBrokerWait));

    p().main().DropDCom->setFocus();
    QTest::keyClick(p().main().DropDCom, Qt::Key_Down);  // port 2, set up at once
    ASSERT_EQ(p().link.line.com(), 2);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            return p().publishing->publisher() && Config().sensorId != firstId &&
                   Lamp().text().startsWith("MQTT: connected");
        },
        kBrokerWait))
        << Config().sensorId << " " << Lamp().text().toStdString() << " " << p().link.szStatus;
    const std::string secondId = Config().sensorId;
    EXPECT_TRUE(secondId.ends_with("-line-b")) << secondId << ": the host's name and the new link's";
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(StatusTopic(address, firstId)) == kOffline; },
                                   kBrokerWait));
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(StatusTopic(address, secondId)) == kOnline; },
                                   kBrokerWait));

    AnswerMeasurements(second, 5);
    Click(p().main().BTNRun);
    const std::string topic = MeasurementTopic(address, secondId);
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Measurements(topic).size() >= 5; }, kBrokerWait));
    ExpectMeasured(subscriber.Measurements(topic), 1, 5);
    const std::optional<std::string> info = subscriber.Last(InfoTopic(address, secondId));
    ASSERT_TRUE(info);
    EXPECT_NE(info->find(secondLink.toStdString()), std::string::npos) << "the info names the new port: " << *info;
}

}  // namespace
}  // namespace tarnov::testing
