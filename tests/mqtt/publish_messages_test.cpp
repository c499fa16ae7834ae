// SPDX-License-Identifier: GPL-3.0-or-later
// What goes over the broker and back: the JSON a subscriber reads, the
// credentials a publisher presents and the queue that bridges an outage.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

#include "publish/mqtt_credentials.h"
#include "publish/mqtt_messages.h"
#include "publish/outbox.h"

namespace tarnov {
namespace {

MeasurementValues Extremes()
{
    MeasurementValues m;
    m.Ledge = 0;
    m.Redge = 65535;
    m.Mvalue = 2047;
    m.umValue = -2147483647 - 1;
    m.tVal = 800;
    m.tol = 40;
    m.edcnt = 2;
    m.anaMax = 65535;
    m.anaMin = 1;
    m.mvstart = 99;  // not published
    return m;
}

TEST(MeasurementMessages, CarryEveryFieldAndReadBackTheSame)
{
    const WallTime at{1797667200123, 3600};
    const std::string json = MeasurementMessage(42, at, Extremes());
    EXPECT_EQ(json,
              "{\"seq\":42,\"time\":\"2026-12-19T09:00:00.123+01:00\",\"Ledge\":0,\"Redge\":65535,\"Mvalue\":2047,"
              "\"umValue\":-2147483648,\"tVal\":800,\"tol\":40,\"edcnt\":2,\"anaMax\":65535,\"anaMin\":1}");
    const auto back = ParseMeasurementMessage(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seq, 42u);
    EXPECT_EQ(back->time, "2026-12-19T09:00:00.123+01:00");
    EXPECT_EQ(WatchCsvLine("s1", *back), "s1,42,2026-12-19T09:00:00.123+01:00,0,65535,2047,-2147483648,800,40,2,"
                                         "65535,1\n");
}

TEST(MeasurementMessages, AnythingElseIsNotTakenForOne)
{
    const std::string good = MeasurementMessage(1, {}, Extremes());
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& payload : {std::string(), std::string("[1,2]"), std::string("not json"),
                                       with("\"seq\":1", "\"seq\":0"), with("\"seq\":1", "\"seq\":1.5"),
                                       with("\"seq\":1", "\"seq\":\"1\""), with("\"Redge\":65535", "\"Redge\":65536"),
                                       with("\"Ledge\":0", "\"Ledge\":-1"), with(",\"anaMin\":1", ""),
                                       with("\"time\":\"1970-01-01T00:00:00.000+00:00\"", "\"time\":5"),
                                       with("00.000+00:00\"", "00.000+00:00\\n1970-01-01,1,2\""),
                                       with("\"time\":\"1970", "\"time\":\"\\u001b]52;c;aGk=\\u0007\\r1970")})
        EXPECT_FALSE(ParseMeasurementMessage(payload)) << payload;
}

TEST(WatchLines, ShowASensorIdSafelyAndQuoteItWhereItWouldSplitTheRow)
{
    PublishedMeasurement m;
    m.seq = 3;
    m.time = "t";
    EXPECT_EQ(WatchCsvLine("a,\"b\"\nc", m).rfind("\"a,\"\"b\"\"\\nc\",3,t,", 0), 0u);
    EXPECT_EQ(WatchCsvLine("\u202Eline\x1B", m).rfind("\\u202eline\\x1b,3,t,", 0), 0u);
}

TEST(InfoMessages, AreJsonThatHoldsOutsideTextsExactly)
{
    ExportDescription d;
    d.program = "tarnovctl 2.4b";
    d.sensorType = "ccdtype 1 (CCD-SENSOR:1024 pixel)";
    d.firmware = "FW \"2.40\", }{ \r\nrow\\x";
    d.port = "/dev/ttyUSB0";
    d.parameters.tVal = 800;
    d.started = {0, 0};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(InfoMessage("s1", d)));
    ASSERT_TRUE(document.isObject());
    const QJsonObject info = document.object();
    EXPECT_EQ(info["sensor_id"].toString(), "s1");
    EXPECT_EQ(info["firmware"].toString().toStdString(), d.firmware);
    EXPECT_EQ(info["sensor_type"].toString().toStdString(), d.sensorType);
    EXPECT_EQ(info["port"].toString(), "/dev/ttyUSB0");
    EXPECT_EQ(info["program"].toString(), "tarnovctl 2.4b");
    EXPECT_EQ(info["started"].toString(), "1970-01-01T00:00:00.000+00:00");
    EXPECT_EQ(info["parameters"].toObject()["tVal"].toInt(), 800);
    EXPECT_EQ(info["parameters"].toObject().size(), 17);
}

TEST(Credentials, TheFileHoldsTheUserThenThePassword)
{
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"alice\nsecret\n", {"alice", "secret"}},
        {"alice\r\nse:cr et\r\n", {"alice", "se:cr et"}},
        {"alice", {"alice", ""}},
        {"alice\n", {"alice", ""}},
        {"alice\nsecret\nmore\n", {"alice", "secret"}},
    };
    for (const auto& [text, expected] : cases) {
        const MqttCredentials c = ParseCredentials(text);
        EXPECT_EQ(c.user, expected.first) << text;
        EXPECT_EQ(c.password, expected.second) << text;
    }
}

TEST(Credentials, ComeFromTheFileOrElseTheEnvironment)
{
    QTemporaryDir dir;
    const std::string good = dir.filePath("good").toStdString();
    const std::string empty = dir.filePath("empty").toStdString();
    std::ofstream(good) << "alice\nsecret\n";
    std::ofstream(empty) << "\nsecret\n";
    std::string error;
    EXPECT_EQ(LoadCredentials(good, error)->password, "secret");
    EXPECT_FALSE(LoadCredentials(empty, error));
    EXPECT_NE(error.find("names no user"), std::string::npos) << error;
    EXPECT_FALSE(LoadCredentials(dir.filePath("missing").toStdString(), error));
    EXPECT_NE(error.find("not there"), std::string::npos) << error;
    EXPECT_FALSE(LoadCredentials(dir.path().toStdString(), error)) << "a folder";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    ::setenv("TARNOV_MQTT_USERNAME", "bob", 1);
    ::setenv("TARNOV_MQTT_PASSWORD", "pw", 1);
    const auto fromEnvironment = LoadCredentials("", error);
    ::unsetenv("TARNOV_MQTT_USERNAME");
    ::unsetenv("TARNOV_MQTT_PASSWORD");
    EXPECT_EQ(fromEnvironment->user, "bob");
    EXPECT_EQ(fromEnvironment->password, "pw");
    EXPECT_EQ(LoadCredentials("", error)->user, "") << "none set: no user name";
}

TEST(Outbox, KeepsTheNewestAndCountsTheOldestDropped)
{
    Outbox outbox(3);
    for (const char* payload : {"1", "2", "3", "4", "5"})
        outbox.Put(payload);
    EXPECT_EQ(outbox.size(), 3u);
    EXPECT_EQ(outbox.dropped(), 2u);
    EXPECT_EQ(*outbox.Take(), "3");
    outbox.Put("6");
    EXPECT_EQ(outbox.dropped(), 2u) << "room again after a take";
    EXPECT_EQ(*outbox.Take(), "4");
    EXPECT_EQ(*outbox.Take(), "5");
    EXPECT_EQ(*outbox.Take(), "6");
    EXPECT_FALSE(outbox.Take());
}

}  // namespace
}  // namespace tarnov
