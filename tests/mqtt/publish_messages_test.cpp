// SPDX-License-Identifier: GPL-3.0-or-later
// What goes over the broker and back: the JSON a subscriber reads, the
// credentials a publisher presents and the queue that bridges an outage.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "publish/mqtt_credentials.h"
#include "publish/mqtt_messages.h"
#include "publish/outbox.h"
#include "support/credentials_file.h"
#include "support/file_system_fixtures.h"
#include "support/resident_memory.h"

namespace tarnov {
namespace {

using testing::MakeSparseFile;
using testing::PeakResidentMegabytes;
using testing::WatchedFifo;

// Fields sit at or near the ends of their ranges, so a wrong width or sign changes the text. The
// two measurement tests below match these values as literal JSON, so a change here must be made
// there too.
MeasurementValues Extremes()
{
    MeasurementValues m;
    m.Ledge = 0;
    m.Redge = 65535;
    m.Mvalue = 2047;
    // The smallest 32-bit int, written as a subtraction because 2147483648 itself does not fit an
    // int, so a minus sign before it would negate a wider type.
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
    // Milliseconds since 1970 in UTC, then the offset from UTC in seconds: the instant is
    // 08:00:00.123 UTC, and 3600 makes the message tell it as 09:00:00.123+01:00.
    const WallTime at{1797667200123, 3600};
    const std::string json = MeasurementMessage(42, at, Extremes());
    EXPECT_EQ(json,
              "{\"seq\":42,\"time\":\"2026-12-19T09:00:00.123+01:00\",\"Ledge\":0,\"Redge\":65535,\"Mvalue\":2047,"
              "\"umValue\":-2147483648,\"tVal\":800,\"tol\":40,\"edcnt\":2,\"anaMax\":65535,\"anaMin\":1}");
    const auto back = ParseMeasurementMessage(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seq, 42u);
    EXPECT_EQ(back->time, "2026-12-19T09:00:00.123+01:00");
    // The row puts the sensor id first, then the fields in the order of the JSON, and brings its
    // own line end.
    EXPECT_EQ(WatchCsvLine("s1", *back), "s1,42,2026-12-19T09:00:00.123+01:00,0,65535,2047,-2147483648,800,40,2,"
                                         "65535,1\n");
}

TEST(MeasurementMessages, AnythingElseIsNotTakenForOne)
{
    // The default time is the epoch at offset zero, which the replacements of "time" below look
    // for in the text.
    const std::string good = MeasurementMessage(1, {}, Extremes());
    // Returns a copy of the good message with the first match of from replaced. If the text is not
    // there, find gives npos and replace throws, so a changed message format cannot let a case
    // pass unaltered.
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each payload breaks one thing: no JSON object at all, a seq that is zero, fractional or a
    // string, a value one past either end of 16 bits (65536, -1), a missing field, or a time that
    // is no string or holds control characters. Those last are JSON escapes, so they turn into a
    // real newline, ESC, BEL or CR only when the parser decodes them.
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
    // Finding the expected text at position 0 with rfind is a test of how the row starts. The
    // comma and quotes make the id a quoted CSV field with its quotes doubled, and the newline
    // becomes a backslash and an n, so the row stays on one line.
    EXPECT_EQ(WatchCsvLine("a,\"b\"\nc", m).rfind("\"a,\"\"b\"\"\\nc\",3,t,", 0), 0u);
    // U+202E would turn the direction of the text after it on a terminal. It and ESC come out as
    // visible escapes, and with no comma or quote in the id the field stays unquoted.
    EXPECT_EQ(WatchCsvLine("\u202Eline\x1B", m).rfind("\\u202eline\\x1b,3,t,", 0), 0u);
}

TEST(InfoMessages, AreJsonThatHoldsOutsideTextsExactly)
{
    ExportDescription d;
    d.program = "tarnovctl 2.4b";
    d.sensorType = "ccdtype 1 (CCD-SENSOR:1024 pixel)";
    // Quotes, a comma, braces, CR LF and a backslash are what would end a string early or spoil
    // the JSON if left unescaped.
    d.firmware = "FW \"2.40\", }{ \r\nrow\\x";
    d.port = "/dev/ttyUSB0";
    d.parameters.tVal = 800;
    d.started = {0, 0};
    // Qt's parser reads the message, so the escaping is checked against an independent reader.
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
    // Pins the number of parameters: one added to or taken from the message has to be counted here
    // as well.
    EXPECT_EQ(info["parameters"].toObject().size(), 17);
}

TEST(Credentials, TheFileHoldsTheUserThenThePassword)
{
    // A CR before the newline belongs to the line end, a colon or space belongs to the password, a
    // missing second line means an empty password, and lines after the second are ignored.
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

// A credentials file in dir, as the user would write one: readable by them alone.
std::string CredentialsFile(const QTemporaryDir& dir, const char* name, const std::string& text,
                            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    return testing::WriteCredentialsFile(dir.filePath(name), QByteArray::fromStdString(text), permissions).toStdString();
}

// Sets the two variables for as long as it lives.
struct CredentialsInTheEnvironment {
    // The environment belongs to the whole process, so two of these must not overlap. The
    // destructor removes the variables and does not bring back earlier values, which the check for
    // "none set" further down relies on.
    CredentialsInTheEnvironment(const char* user, const char* password)
    {
        ::setenv("TARNOV_MQTT_USERNAME", user, 1);
        ::setenv("TARNOV_MQTT_PASSWORD", password, 1);
    }
    ~CredentialsInTheEnvironment()
    {
        ::unsetenv("TARNOV_MQTT_USERNAME");
        ::unsetenv("TARNOV_MQTT_PASSWORD");
    }
};

TEST(Credentials, ComeFromTheFileOrElseTheEnvironment)
{
    QTemporaryDir dir;
    const std::string good = CredentialsFile(dir, "good", "alice\nsecret\n");
    const std::string empty = CredentialsFile(dir, "empty", "\nsecret\n");
    std::string error;
    std::string warning;
    EXPECT_EQ(LoadCredentials(good, error, warning)->password, "secret");
    EXPECT_EQ(warning, "") << "readable by its owner alone";
    // An empty first line is an error even though a password follows it.
    EXPECT_FALSE(LoadCredentials(empty, error, warning));
    EXPECT_NE(error.find("names no user"), std::string::npos) << error;
    EXPECT_FALSE(LoadCredentials(dir.filePath("missing").toStdString(), error, warning));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(LoadCredentials(dir.path().toStdString(), error, warning)) << "a folder";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // The lambda is called on the spot to bound the life of the variables: the credentials are
    // loaded while they are set, and they are gone again before the checks below.
    const auto fromEnvironment = [&] {
        const CredentialsInTheEnvironment set("bob", "pw");
        return LoadCredentials("", error, warning);
    }();
    EXPECT_EQ(fromEnvironment->user, "bob");
    EXPECT_EQ(fromEnvironment->password, "pw");
    // With neither file nor variables the load still succeeds and gives an empty user, unlike a
    // file that names none.
    EXPECT_EQ(LoadCredentials("", error, warning)->user, "") << "none set: no user name";
}

TEST(Credentials, AControlCharacterInTheUserNameOrPasswordIsRefusedAndNotShown)
{
    QTemporaryDir dir;
    // The CR in the second case stands inside the line, so it is not part of a line end. The
    // fourth text needs its length, 13, because a string made from the bare literal would stop at
    // the NUL and lose "ret".
    const std::pair<std::string, const char*> files[] = {
        {"ali\x1B[2Jce\nsecret\n", "the user name in the credentials file"},
        {"al\rice\nsecret\n", "the user name in the credentials file"},
        {"alice\nsec\x07ret\n", "the password in the credentials file"},
        {std::string("alice\nsec\0ret", 13), "the password in the credentials file"},
        {"alice\nsecret\x7F\n", "the password in the credentials file"},
    };
    // The byte E9 alone is not valid UTF-8, while C2 9B is a valid encoding of U+009B. The literal
    // is split after \x9B because the c and e that follow are hex digits and would be read into
    // the escape.
    const std::pair<std::string, const char*> notText[] = {
        {"caf\xE9\nsecret\n", "Latin-1"}, {"ali\xC2\x9B" "ce\nsecret\n", "a C1 control character"}};
    for (const auto& [text, what] : notText) {
        std::string error;
        std::string warning;
        EXPECT_FALSE(LoadCredentials(CredentialsFile(dir, "file", text), error, warning)) << what;
        EXPECT_EQ(error, "the user name in the credentials file \"" + dir.filePath("file").toStdString() +
                             "\" is not UTF-8 text that MQTT allows")
            << what;
    }
    for (const auto& [text, says] : files) {
        std::string error;
        std::string warning;
        EXPECT_FALSE(LoadCredentials(CredentialsFile(dir, "file", text), error, warning)) << says;
        // The whole message is compared, not searched, so any trace of the name or password in it
        // would fail.
        EXPECT_EQ(error, std::string(says) + " \"" + dir.filePath("file").toStdString() +
                             "\" holds a control character")
            << "neither is quoted";
    }
    // A variable has no lines to end, so the newline after "pw" counts as part of the password and
    // is refused, where in a file it would only close the line.
    const std::pair<std::pair<const char*, const char*>, const char*> environments[] = {
        {{"bob\x1B]0;x\x07", "pw"}, "TARNOV_MQTT_USERNAME holds a control character"},
        {{"bob", "pw\n"}, "TARNOV_MQTT_PASSWORD holds a control character"},
    };
    for (const auto& [values, says] : environments) {
        const CredentialsInTheEnvironment set(values.first, values.second);
        std::string error;
        std::string warning;
        EXPECT_FALSE(LoadCredentials("", error, warning)) << says;
        EXPECT_EQ(error, says);
    }
}

TEST(Credentials, AFileOthersMayReadOrChangeIsUsedWithAWarning)
{
    QTemporaryDir dir;
    using P = QFile::Permission;
    // The octal text serves as both the file's name and the permissions expected in the warning.
    // In the last case others may write but not read, which is enough for a warning.
    const std::pair<QFile::Permissions, const char*> cases[] = {
        {P::ReadOwner | P::WriteOwner | P::ReadGroup, "0640"},
        {P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther, "0644"},
        {P::ReadOwner | P::WriteOther, "0402"},
    };
    for (const auto& [permissions, octal] : cases) {
        const std::string path = CredentialsFile(dir, octal, "alice\nsecret\n", permissions);
        std::string error;
        std::string warning;
        const auto credentials = LoadCredentials(path, error, warning);
        ASSERT_TRUE(credentials) << error;
        EXPECT_EQ(credentials->password, "secret");
        EXPECT_EQ(warning, "the credentials file \"" + path + "\" is open to others (permissions " + octal +
                               "): anyone who reads it has the password; chmod 600 makes it yours alone");
    }
}

// What no credentials file is, each refused from what the system says of it
// before a byte is read: a 2 GiB file that takes no disk space, a FIFO
// (opening it would wait for a writer), /proc/kmsg (a regular file whose
// read waits for the kernel's next message), a device that never ends.
TEST(Credentials, WhatIsNoCredentialsFileIsRefusedWithoutReadingIt)
{
    QTemporaryDir dir;
    // 2 shifted by 30 is 2147483648, the size in the message expected below. The shift is done in
    // off_t because the result is one more than a 32-bit int holds.
    MakeSparseFile(dir.filePath("huge"), off_t{2} << 30);
    const WatchedFifo fifo(dir.filePath("fifo"));
    ASSERT_TRUE(fifo.made());
    std::vector<std::pair<std::string, std::string>> cases{
        {dir.filePath("huge").toStdString(), "it holds 2147483648 bytes, more than the 65536"},
        {dir.filePath("fifo").toStdString(), "it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
    };
    // Only root may read the kernel's messages; reading takes the unread
    // ones (up to the bound), then would wait.
    if (const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK); kmsg >= 0) {
        ::close(kmsg);
        // The empty reason leaves only the start of the message to be compared, so whatever cause
        // the loader gives here is accepted.
        cases.emplace_back("/proc/kmsg", "");
    }
    // A process's peak never goes down, so the difference from here shows what the loads added.
    // Reading the 2 GiB file whole would add about 2048 MB, far over the bound of 100.
    const double peakBefore = PeakResidentMegabytes();
    for (const auto& [path, says] : cases) {
        std::string error;
        std::string warning;
        EXPECT_FALSE(LoadCredentials(path, error, warning)) << path;
        EXPECT_EQ(error.rfind("the credentials file \"" + path + "\" cannot be read: " + says, 0), 0u) << error;
    }
    EXPECT_LT(PeakResidentMegabytes() - peakBefore, 100.0) << "no file was read whole";
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
}

TEST(Outbox, KeepsTheNewestAndCountsTheOldestDropped)
{
    // Room for three: putting 4 pushes out 1 and putting 5 pushes out 2, which leaves 3, 4 and 5.
    Outbox outbox(3);
    for (const char* payload : {"1", "2", "3", "4", "5"})
        outbox.Put(payload);
    EXPECT_EQ(outbox.size(), 3u);
    EXPECT_EQ(outbox.dropped(), 2u);
    EXPECT_EQ(*outbox.Take(), "3");
    // The take left two of three places filled, so 6 fits and the count of dropped stays at 2.
    outbox.Put("6");
    EXPECT_EQ(outbox.dropped(), 2u) << "room again after a take";
    EXPECT_EQ(*outbox.Take(), "4");
    EXPECT_EQ(*outbox.Take(), "5");
    EXPECT_EQ(*outbox.Take(), "6");
    // Taking from an empty outbox returns at once with no value.
    EXPECT_FALSE(outbox.Take());
}

}  // namespace
}  // namespace tarnov
