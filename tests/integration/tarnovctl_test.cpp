// SPDX-License-Identifier: GPL-3.0-or-later
// The real tarnovctl program against the simulated sensor on a pty: what it
// prints, the files it writes, the frames the sensor received and its exit
// status.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/parameter_file.h"
#include "model/frame.h"
#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/run_rules.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"
#include "sim/sensor_model.h"
#include "support/file_system_fixtures.h"
#include "support/simulated_sensor.h"
#include "support/text_lines.h"

namespace tarnov::testing {
namespace {

// Starts the tarnovctl executable as a child process and compares what it leaves behind with
// expected values. A test usually sets up a SimulatedSensor (its configuration, faults or an
// answer hook), passes the device path to Tarnovctl() and gets the exit status and both output
// streams back as an Outcome. It then reads the sensor's recorded commands and requests, and often
// a file in the fixture's temporary directory. Expected measurements come from AnswersTo(), which
// replays the recorded requests through a fresh model. The tests tell status 0 from 1 for a port
// or sensor failure, 2 for wrong usage and 3 for a file that cannot be read or written.
struct Outcome {
    // Tarnovctl() puts -1 here when the program crashed, a value that none of the expected
    // statuses 0 to 3 can equal.
    int status = -1;
    std::string out;
    std::string err;
};

// Blocks until the program has ended, so a test can compare files and streams right after the
// call. With standardOutputFile set, the child's output goes straight to that file or device and
// Outcome::out stays empty.
Outcome Tarnovctl(const QStringList& args, const QString& standardOutputFile = {})
{
    QProcess process;
    // QProcess applies a redirection when it starts the program, so this has to come before
    // start().
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(QStringLiteral(TARNOVCTL_PATH), args);
    const bool finished = process.waitForFinished(60000);
    // An EXPECT and not an ASSERT, because googletest's ASSERT macros can only be used in
    // functions that return void. The arguments are in the message since many tests call this in a
    // loop.
    EXPECT_TRUE(finished) << "tarnovctl " << args.join(' ').toStdString() << " did not end";
    if (!finished)
        process.kill();
    // An exit code means something only after a normal exit; for a process ended by a signal it
    // could look like an ordinary status.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// A measurement CSV without its '#' lines: the column names, then the data.
std::vector<std::string> CsvRows(const std::string& text)
{
    // Searching backwards from position 0 tests only the first character, so a '#' further along a
    // line does not drop it. With the column names as row 0, n measurements give n + 1 rows, and
    // row i is measurement i counted from 1.
    std::vector<std::string> rows;
    for (const std::string& line : Lines(text))
        if (line.rfind('#', 0) != 0)
            rows.push_back(line);
    return rows;
}

// The value of the '#' line "# key: value", "" when there is none.
std::string Comment(const std::string& text, const std::string& key)
{
    // The prefix is the key plus four characters, "# " before it and ": " after it. For "port"
    // that makes "# port: ", eight characters, and the value starts at index 8. The first matching
    // line wins.
    for (const std::string& line : Lines(text))
        if (line.rfind("# " + key + ": ", 0) == 0)
            return line.substr(key.size() + 4);
    return {};
}

// Eleven columns, the number the tests demand of every data line. Counted from 0, tVal is field 6
// and edcnt is field 8; tests that index the fields directly depend on this order.
constexpr const char* kMeasurementColumns =
    "time_iso8601,time_s,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,anaMin_px";

// Replaces a file that is already there. Without the Text flag the bytes land as given, control
// characters and bare line feeds included. The file is closed on return, before any child process
// reads it. A failed ASSERT leaves only this helper, not the calling test.
void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Gives the parameter words a request carried, so that a test can compare them with a whole
// Packet.
Packet RequestWords(const Frame& frame)
{
    Packet words{};
    DecodeWords(frame, PNUM, words);
    return words;
}

using Commands = std::vector<std::uint16_t>;

// A parameter set a sensor may hold, every word within the GUI's ranges.
Packet SetInRange()
{
    // With firmware 240 and type 1 these words pass through get and send unchanged, so a
    // difference after a round trip comes from the program. Word 8, tVal, is 900, which the verify
    // test below relies on when it expects "sent 900".
    return Packet{700, 1, 400, 2, 0, 3, 120, 1800, 900, 30, 1, 2, 1000, 29990, 8, 3};
}

// googletest builds a new fixture for each test, so files left by one test cannot be met by
// another. The directory and its content go when the fixture is destroyed.
class TarnovctlTest : public ::testing::Test {
protected:
    // Only joins the path and creates nothing, which is why tests can also use it to name files
    // and devices that must not exist.
    QString InDir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static QString Device(SimulatedSensor& sensor) { return QString::fromStdString(sensor.device()); }

private:
    QTemporaryDir dir_;
};

TEST_F(TarnovctlTest, InfoPrintsTheDescriptionAfterLineCheckHardwareAndFirmwareRequests)
{
    sim::SensorConfig config;
    // The four ccd numbers and the firmware number differ from one another, so a value printed
    // under the wrong name shows up in the comparison below.
    config.ccdtype = 104;
    config.ccdmaxpixel = 1536;
    config.ccdvirtpixel = 4096;
    config.ccdsubpixel = 3072;
    config.softversion = 230;
    config.firmwareText = "FW 2.30 \xB5m \x1B[2J";  // Windows-1252 micro sign, an escape sequence
    SimulatedSensor sensor(config);

    const Outcome run = Tarnovctl({"info", "--port", Device(sensor)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole output is compared as one list, which fixes the order of the lines and lets no
    // extra line through.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "ccdtype: 104",
                                  "info line 1: CCD-SENSOR:1536 pixel; 63.5\u00B5m pixel-pitch;",
                                  "info line 2: Working-Range: 97,5mm,   Resolution: 63.5\u00B5m",
                                  "ccdmaxpixel: 1536",
                                  "ccdvirtpixel: 4096",
                                  "ccdsubpixel: 3072",
                                  "pcbtype: 100",
                                  "softversion: 230",
                                  "firmware: FW 2.30 \u00B5m \\x1b[2J",  // nothing reaches the terminal raw
                              }));
    // The order counts as well as the set: the line check comes first, and info asks for neither a
    // parameter set nor a measurement.
    EXPECT_EQ(sensor.commands(), (Commands{cmd::LineCheck, cmd::Hardware, cmd::FirmwareText}));
    // The second argument is the firmware version, as in the get test below. It is 0 here because
    // the line check goes out before the hardware reply has told the version.
    EXPECT_EQ(RequestWords(sensor.requests().at(0)), CopyVarsToPP(ParameterSet{}, 0))
        << "the line check carries the start values";
}

TEST_F(TarnovctlTest, GetWritesTheFileAsTheGuiSavesItAfterAGet)
{
    // One get run: the sensor's firmware and type, the place that is read, the words put there and
    // the words the saved file must hold.
    struct Case {
        const char* from;
        std::uint16_t softversion;
        std::uint16_t ccdtype;
        Packet stored;    // in the place read from
        Packet expected;  // the file's words
        std::uint16_t command;
    };
    // Words 8 and 10 are acceptable already and stay as they are; the others get corrected.
    const Packet outOfRange{1001, 2, 20, 8, 2, 9, 5000, 0, 900, 0, 1, 7, 65535, 60001, 2000, 0};
    // A correction is not always a step to the nearest allowed value: word 0 goes from 1001 to 500
    // although SetInRange() holds 700 there, and word 6 goes from 5000 to 1 although 120 is
    // allowed.
    const Packet corrected{500, 0, 50, 0, 1, 4, 1, 1, 900, 1, 1, 3, 1024, 30000, 1024, 1};
    Packet trigModeZero = corrected;
    trigModeZero[15] = 0;  // from 240 on word 15 is trigMode, which is never corrected
    // Only word 15 is changed, so the fifth case shows the deltaTol range by itself: 10 lies below
    // 950 and is raised to it.
    Packet offsetValue = SetInRange();
    offsetValue[15] = 10;
    Packet offsetClamped = offsetValue;
    offsetClamped[15] = 950;  // type 102 with firmware 230 holds deltaTol in 950..1000
    // The two outOfRange cases store the same words on both sides of the firmware boundary: at 239
    // a 0 in word 15 becomes 1, at 240 it stays 0. The first two cases check that a valid set is
    // saved unchanged from either place.
    for (const Case& c : {
             Case{"ram", 240, 1, SetInRange(), SetInRange(), cmd::GetRam},
             Case{"eeprom", 240, 1, SetInRange(), SetInRange(), cmd::GetEeprom},
             Case{"ram", 239, 1, outOfRange, corrected, cmd::GetRam},
             Case{"ram", 240, 1, outOfRange, trigModeZero, cmd::GetRam},
             Case{"eeprom", 230, 102, offsetValue, offsetClamped, cmd::GetEeprom},
         }) {
        SCOPED_TRACE(std::string(c.from) + ", firmware " + std::to_string(c.softversion));
        sim::SensorConfig config;
        config.softversion = c.softversion;
        config.ccdtype = c.ccdtype;
        SimulatedSensor sensor(config);
        // Only the place named by the case is loaded. Reading the other one would bring back what
        // the sensor started with and not the stored words.
        sensor.server().WithModel([&c](sim::SensorModel& m) {
            if (c.command == cmd::GetRam)
                m.setRam(c.stored);
            else
                m.setEeprom(c.stored);
        });

        const Outcome run = Tarnovctl({"get", "--port", Device(sensor), "--from", c.from, "--out", InDir("set.dat")});
        ASSERT_EQ(run.status, 0) << run.err;
        // Compared byte for byte with the program's own parameter file writer, so layout and line
        // ends count as well as the numbers.
        EXPECT_EQ(FileText(InDir("set.dat")), WriteParameterFile(c.expected));
        EXPECT_EQ(sensor.commands(), (Commands{cmd::LineCheck, cmd::Hardware, c.command}));
        // Request 2 is the third frame, after the line check and the hardware request. By then the
        // firmware version is known, so it shapes the start values, unlike in the line check.
        EXPECT_EQ(RequestWords(sensor.requests().at(2)), CopyVarsToPP(ParameterSet{}, c.softversion))
            << "the request carries the start values";
    }
}

// Backs up one sensor and restores the backup to a second one, once to RAM and once to EEPROM. The
// backup itself is read from RAM both times; only the target place changes.
TEST_F(TarnovctlTest, GetThenSendWithVerifyRoundTripsASensorsSet)
{
    for (const char* place : {"ram", "eeprom"}) {
        SCOPED_TRACE(place);
        SimulatedSensor source;
        source.setRam(SetInRange());
        ASSERT_EQ(Tarnovctl({"get", "--port", Device(source), "--from", "ram", "--out", InDir("backup.dat")}).status,
                  0);

        // A separate sensor with its own default set, so the words found in it afterwards can only
        // have come from the file.
        SimulatedSensor target;
        const Outcome run =
            Tarnovctl({"send", "--port", Device(target), "--to", place, "--verify", InDir("backup.dat")});
        ASSERT_EQ(run.status, 0) << run.err;
        const bool eeprom = std::string(place) == "eeprom";
        // The target can be inspected at once because --verify makes the program wait for the
        // read-back, which the sensor answers after it has handled the send. A send without
        // --verify needs a wait, as in the next test.
        EXPECT_EQ(eeprom ? target.eeprom() : target.ram(), SetInRange());
        EXPECT_EQ(target.commands(), eeprom ? (Commands{cmd::LineCheck, cmd::Hardware, cmd::SendEeprom, cmd::GetEeprom})
                                            : (Commands{cmd::LineCheck, cmd::Hardware, cmd::SendRam, cmd::GetRam}));
        // Request 3 is the read-back, after line check, hardware and send. It carries the words
        // just sent, where a plain get carries the start values.
        EXPECT_EQ(RequestWords(target.requests().at(3)), SetInRange()) << "the read-back carries the set sent";
    }
}

TEST_F(TarnovctlTest, SendCorrectsTheFileAsTheGuiDoesBeforeShowingIt)
{
    // The same sixteen words as outOfRange in the get test, written as text. They must come out
    // with the same corrections, so reading from a sensor and reading from a file follow one set
    // of rules.
    WriteFile(InDir("hand.dat"), " 1001\n    2\n   20\n    8\n    2\n    9\n 5000\n    0\n  900\n    0\n"
                                 "    1\n    7\n65535\n60001\n 2000\n    0\n");  // LF only, as edited by hand
    SimulatedSensor sensor;  // firmware 240: word 15 is trigMode
    const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "ram", InDir("hand.dat")});
    ASSERT_EQ(run.status, 0) << run.err;
    // A SEND has no answer: tarnovctl may be gone before the sensor has read the frame.
    ProcessEventsUntil([&] { return sensor.commands().size() >= 3; });
    // Word 15 stays 0 because the default sensor has firmware 240; below 240 the same file would
    // give 1 there.
    EXPECT_EQ(sensor.ram(), (Packet{500, 0, 50, 0, 1, 4, 1, 1, 900, 1, 1, 3, 1024, 30000, 1024, 0}));
    EXPECT_EQ(sensor.commands(), (Commands{cmd::LineCheck, cmd::Hardware, cmd::SendRam}));
}

TEST_F(TarnovctlTest, SendRefusesABadFileBeforeItTalksToTheSensor)
{
    // Two numbers where a parameter set has sixteen: each line is valid, the count is not.
    WriteFile(InDir("short.dat"), "  500\n    0\n");
    // One hundred letters without a line end or a digit, refused for its content and not for being
    // too short.
    WriteFile(InDir("text.dat"), std::string(100, 'x'));
    struct Case {
        QString file;
        const char* says;
    };
    // The missing file fails on opening and the other two on their content, so the messages differ
    // while the status is 3 for all three.
    for (const Case& c : {Case{InDir("missing.dat"), "Cannot open parameter file"},
                          Case{InDir("short.dat"), "refused: "}, Case{InDir("text.dat"), "refused: "}}) {
        SCOPED_TRACE(c.file.toStdString());
        SimulatedSensor sensor;
        const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "eeprom", c.file});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.file.toStdString()), std::string::npos) << "names the file: " << run.err;
        EXPECT_TRUE(sensor.commands().empty());
        // The target was the EEPROM; it still holds the default set of a default configuration, so
        // no part of a bad file was stored.
        EXPECT_EQ(sensor.eeprom(), sim::DefaultParameterPacket({}));
    }
}

TEST_F(TarnovctlTest, VerifyNamesEveryWordThatCameBackOther)
{
    WriteFile(InDir("set.dat"), WriteParameterFile(SetInRange()));
    SimulatedSensor sensor;
    // The hook gets each request with the answer the model made and returns the answer to send.
    // The sensor's stored set stays correct; only the reply on the line is altered, which makes
    // the read-back differ from what was sent.
    sensor.server().SetAnswerHook([](const Frame& request, std::vector<std::uint8_t> answer) {
        // Other answers must pass untouched, or the program would fail at the line check or
        // hardware request and never reach the comparison. The words begin at byte 4, two bytes
        // each, so word 8 sits at byte 4 + 2 * 8 = 20.
        if (FrameCommand(request) == cmd::GetEeprom)
            WriteWord(answer, 4 + 2 * 8, 901);  // tVal
        return answer;
    });
    const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "eeprom", "--verify", InDir("set.dat")});
    EXPECT_EQ(run.status, 1);
    // The message gives index, name and both values of the word, enough to find it in the file
    // without counting lines.
    EXPECT_NE(run.err.find("word 8 (tVal): sent 900, read back 901"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("word 9"), std::string::npos) << "only the words that differ: " << run.err;
}

TEST_F(TarnovctlTest, VerifyTakesOnlyAGetReplyForTheSetStored)
{
    WriteFile(InDir("set.dat"), WriteParameterFile(SetInRange()));
    SimulatedSensor sensor;
    // A sensor that answers the read-back with the acknowledgement of the
    // SEND again: the words sent, as if stored.
    sensor.server().SetAnswerHook([](const Frame& request, std::vector<std::uint8_t> answer) {
        // Bytes 2 and 3 hold the command. Only these change, so the reply keeps its parameter
        // words and differs from a true read-back in nothing but its command number.
        if (FrameCommand(request) == cmd::GetRam)
            WriteWord(answer, 2, cmd::SendRam);
        return answer;
    });
    const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "ram", "--verify", InDir("set.dat")});
    EXPECT_EQ(run.status, 1);
    // The words match the file in full, so a comparison of words alone would report success. The
    // command has to be checked before the words are compared.
    EXPECT_NE(run.err.find("The read-back from ram is no parameter set: the sensor answered command 1 instead of 2"),
              std::string::npos)
        << run.err;
}

TEST_F(TarnovctlTest, VerifyWaitsForALateAcknowledgementOnAHalfDuplexLine)
{
    WriteFile(InDir("set.dat"), WriteParameterFile(SetInRange()));
    sim::LineOptions line;
    line.halfDuplex = true;
    line.processingDelay = 0.12;  // an EEPROM write takes its time; the read-back would cross it
    // The sensor itself is the default one; only the line is slow and half duplex.
    SimulatedSensor sensor({}, line);
    const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "eeprom", "--verify", InDir("set.dat")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Shows that the read-back was really asked for: a run that gave up after the delayed
    // acknowledgement would end with the send.
    EXPECT_EQ(sensor.commands().back(), cmd::GetEeprom);
    // No request may go out while an answer is still due on the shared line, so the program has to
    // take the acknowledgement before it sends the read-back.
    EXPECT_EQ(sensor.server().Overlaps(), 0);
}

// What the sensor answered to the measurement requests it received: a
// model fed the same requests answers the same (the simulator is
// deterministic).
std::vector<MeasurementValues> AnswersTo(const std::vector<Frame>& requests)
{
    // A default model, so the values match only a sensor that was started with the default
    // configuration and answers without faults. For other sensors the length of the result still
    // tells how many measurements were requested.
    sim::SensorModel model;
    std::vector<MeasurementValues> answers;
    for (const Frame& request : requests) {
        // Every request goes through the model, the set-up ones too, before the filter below drops
        // their answers. Skipping them would leave the model in another state than the sensor was
        // in when it measured.
        const std::vector<std::uint8_t> answer = model.Answer(request);
        if (FrameCommand(request) != cmd::Measurement)
            continue;
        Packet words{};
        DecodeWords(answer, PNUM, words);
        ParameterSet unused;
        // CopyMeasurement also writes to a parameter set, which nobody needs here. emplace_back()
        // adds the entry and returns a reference to it, so the values are filled in place.
        CopyMeasurement(words, answers.emplace_back(), unused);
    }
    return answers;
}

TEST_F(TarnovctlTest, MeasureWritesAHeaderAndOneLinePerReply)
{
    SimulatedSensor sensor;
    const Outcome run = Tarnovctl({"measure", "--port", Device(sensor), "--count", "5", "--csv", InDir("m.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("5 measurements in"), std::string::npos) << "the rate: " << run.err;
    EXPECT_TRUE(run.out.empty());
    // Four requests set up the run before the first measurement, command 8. Exactly five of those
    // follow, so no request is sent beyond the count.
    EXPECT_EQ(sensor.commands(),
              (Commands{cmd::LineCheck, cmd::Hardware, cmd::GetRam, cmd::FirmwareText, 8, 8, 8, 8, 8}));

    // Each request carries the set read from RAM, tVal as the last reply gave it.
    Packet carried = sim::DefaultParameterPacket({});
    const std::vector<MeasurementValues> replies = AnswersTo(sensor.requests());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // Measurement i is request 4 + i because of the four set-up requests. Request 4 must carry
        // the default tVal, request 5 the tVal of reply 0, and so on; the other fifteen words
        // never change.
        EXPECT_EQ(RequestWords(sensor.requests().at(4 + i)), carried) << "request " << i;
        carried[8] = replies[i].tVal;
    }

    const std::string text = FileText(InDir("m.csv"));
    EXPECT_EQ(Comment(text, "program"), "tarnovctl " TARNOV_VERSION);
    EXPECT_EQ(Comment(text, "port"), Device(sensor).toStdString());
    // Checked as a prefix, since the line may go on after the sensor's text.
    EXPECT_EQ(Comment(text, "firmware").rfind(sim::SensorConfig{}.firmwareText, 0), 0u) << Comment(text, "firmware");
    EXPECT_EQ(Comment(text, "sensor_type").rfind("ccdtype " + std::to_string(sim::SensorConfig{}.ccdtype), 0), 0u);
    // The spaces on both sides belong to the check: they keep out a key that merely ends in tVal
    // and a longer number that begins with the same digits.
    EXPECT_NE(Comment(text, "parameters").find(" tVal=" + std::to_string(sim::DefaultParameterPacket({})[8]) + " "),
              std::string::npos)
        << "the set read from RAM: " << Comment(text, "parameters");
    const auto lines = CsvRows(text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], kMeasurementColumns);
    // Set one minute back and allowed two minutes forward, so a written time may lie up to a
    // minute on either side of now.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    double lastTime = 0.0;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        const auto fields = Fields(lines[i + 1]);
        // Ends the test before the fields are read by index, because a short line would put those
        // reads outside the vector.
        ASSERT_EQ(fields.size(), 11u) << lines[i + 1];
        const QDateTime at = QDateTime::fromString(QString::fromStdString(fields[0]), Qt::ISODateWithMs);
        EXPECT_TRUE(at > before && at < before.addSecs(120)) << "the wall-clock time, now: " << fields[0];
        const double time = std::stod(fields[1]);
        // Equal times are allowed: the times are rounded, so two quick replies can share one.
        EXPECT_GE(time, lastTime) << "times never go back";
        lastTime = time;
        const MeasurementValues& m = replies[i];
        // The two times cannot be predicted and were checked above, so they are taken from the
        // line itself. Comparing the whole vector then pins the other nine values and their order.
        EXPECT_EQ(fields, (std::vector<std::string>{fields[0], fields[1], std::to_string(m.Ledge), std::to_string(m.Redge),
                                                    std::to_string(m.Mvalue), std::to_string(m.umValue),
                                                    std::to_string(m.tVal), std::to_string(m.tol),
                                                    std::to_string(m.edcnt), std::to_string(m.anaMax),
                                                    std::to_string(m.anaMin)}));
    }
}

TEST_F(TarnovctlTest, MeasureWritesToStandardOutputAHundredByDefault)
{
    SimulatedSensor sensor;
    const Outcome run = Tarnovctl({"measure", "--port", Device(sensor)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = CsvRows(run.out);
    // Without --count there are 100 measurements, plus the row of column names. Without --csv the
    // rows go to standard output.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], kMeasurementColumns);
    // The sensor received exactly as many requests as lines were written, so no reply was asked
    // for and then thrown away.
    EXPECT_EQ(AnswersTo(sensor.requests()).size(), 100u);
}

// Lets a table entry build its Faults in one expression: the change is applied to a default
// object, so each fault not named stays off. The callers' auto& parameter takes that object by
// reference, and without the reference the change would be lost.
template <typename Change>
sim::Faults FaultsWith(Change change)
{
    sim::Faults f;
    change(f);
    return f;
}

TEST_F(TarnovctlTest, ASensorThatDoesNotAnswerOrAnswersWronglyEndsWithStatusOneAndTheLinksWords)
{
    // The texts in says must appear on standard error in the order listed, which shows that the
    // link's own message comes before the command's.
    struct Case {
        const char* what;
        QStringList args;
        sim::Faults faults;
        std::vector<std::string> says;
    };
    // All get cases name this file, so the check at the end of the loop covers each of them.
    const QStringList get{"get", "--from", "ram", "--out", InDir("never.dat")};
    const QStringList info{"info"};
    const QStringList measure{"measure", "--count", "4"};
    // A fault with commands set strikes only those commands, so the exchanges before it succeed
    // and the failure falls on a chosen step. silentAfter counts the answers still given: 0 means
    // none, 2 means two measurements and then silence.
    const std::vector<Case> cases{
        {"silent line check", info, FaultsWith([](auto& f) { f.silentAfter = 0; }), {"Timeout-RS-232..."}},
        {"wrong sync", get, FaultsWith([](auto& f) { f.wrongSync = true; }), {"read error - not sync byte 0xAA!"}},
        {"no hardware reply", get, FaultsWith([](auto& f) { f.commands = {cmd::Hardware}; f.silentAfter = 0; }),
         {"Timeout-RS-232...", "Error reading HARDWARE-info!"}},
        {"wrong hardware echo", info, FaultsWith([](auto& f) { f.commands = {cmd::Hardware}; f.wrongEcho = true; }),
         {"Error reading HARDWARE-info!"}},
        {"no parameter set", get, FaultsWith([](auto& f) { f.commands = {cmd::GetRam}; f.silentAfter = 0; }),
         {"Timeout-RS-232..."}},
        {"no firmware text", info,
         FaultsWith([](auto& f) { f.commands = {cmd::FirmwareText}; f.silentAfter = 0; }),
         {"Timeout - reading firmware info!", "Error reading firmware-info!"}},
        {"measurements stop", measure,
         FaultsWith([](auto& f) { f.commands = {cmd::Measurement}; f.silentAfter = 2; }), {"Timeout RS232-Line!"}},
        {"measurements of noise", measure,
         FaultsWith([](auto& f) { f.commands = {cmd::Measurement}; f.garbage = true; }),
         {"10 garbled replies in a row", "10 garbled replies not taken"}},
        {"measurements echoing another command", measure,
         FaultsWith([](auto& f) { f.commands = {cmd::Measurement}; f.wrongEcho = true; }),
         {"garbled replies in a row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedSensor sensor;
        sensor.server().SetFaults(c.faults);
        const Outcome run = Tarnovctl(c.args + QStringList{"--port", Device(sensor)});
        EXPECT_EQ(run.status, 1);
        std::size_t from = 0;
        // Each search starts where the last text was found. Once a text is missing, from is npos
        // and the searches after it fail as well, so a later text cannot hide the gap.
        for (const std::string& text : c.says) {
            from = run.err.find(text, from);
            EXPECT_NE(from, std::string::npos) << "says, in this order, " << text << ": " << run.err;
        }
        // A get that failed at any step must leave no file, not even an empty one.
        EXPECT_FALSE(QFile::exists(InDir("never.dat")));
    }
}

// Every third measurement reply is noise on the line: none of it is written,
// the others are, and the count is told.
TEST_F(TarnovctlTest, GarbledMeasurementRepliesAreNeitherWrittenNorCountedAsMeasurements)
{
    SimulatedSensor sensor;
    sensor.server().SetFaults(FaultsWith([](auto& f) {
        f.commands = {cmd::Measurement};
        // To get eight good replies the program has to ask eleven times: replies 3, 6 and 9 are
        // noise, and 1, 2, 4, 5, 7, 8, 10 and 11 are taken. That gives the count of three expected
        // below.
        f.garbageEvery = 3;
    }));
    const Outcome run = Tarnovctl({"measure", "--port", Device(sensor), "--count", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("3 garbled replies not taken"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("8 measurements in"), std::string::npos) << run.err;
    const auto lines = CsvRows(run.out);
    ASSERT_EQ(lines.size(), 9u) << "the header and eight measurements: " << run.out;
    // The sensor's own set serves as the reference: noise decoded as a reply would hardly give
    // this tVal together with two edges.
    Packet ram = sensor.ram();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = Fields(lines[i]);
        ASSERT_EQ(fields.size(), 11u) << lines[i];
        EXPECT_EQ(fields[6], std::to_string(ram[8])) << "tVal is the sensor's own, not noise: " << lines[i];
        EXPECT_EQ(fields[8], "2") << "two edges, as the sensor finds them: " << lines[i];
    }
}

// A port another program of ours holds cannot be opened through a link to
// its device either: two programs would share one line.
TEST_F(TarnovctlTest, APortHeldElsewhereIsRefusedUnderAnyNameOfItsDevice)
{
    // The test process plays the other program: it opens the device itself and keeps it open while
    // tarnovctl tries.
    SimulatedSensor sensor;
    UsePorts({sensor.device()});
    ASSERT_EQ(platform::OpenComConfig(1, "", 19200, platform::kParityNone, 8, 1, 4096, 4096), 0);
    const QString link = InDir("link-to-held-port");
    // A symbolic link gives the same device a second path, so a lock that went by the name alone
    // would miss it.
    ASSERT_TRUE(QFile::link(QString::fromStdString(sensor.device()), link));
    for (const QString& name : {QString::fromStdString(sensor.device()), link}) {
        SCOPED_TRACE(name.toStdString());
        const Outcome run = Tarnovctl({"info", "--port", name});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Cannot open port"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(sensor.commands().empty()) << "nothing reached the sensor from the second program";
    // The port was opened in the test process and not in a child, so it would otherwise stay open
    // for the tests that follow.
    platform::CloseCom(1);
}

TEST_F(TarnovctlTest, MeasurementsBeforeTheSensorFellSilentStayWritten)
{
    SimulatedSensor sensor;
    sensor.server().SetFaults(FaultsWith([](auto& f) { f.commands = {cmd::Measurement}; f.silentAfter = 2; }));
    const Outcome run = Tarnovctl({"measure", "--port", Device(sensor), "--count", "4"});
    EXPECT_EQ(run.status, 1);
    // The measurements taken before the failure are kept although the run ends with status 1.
    EXPECT_EQ(CsvRows(run.out).size(), 3u) << "the header and two lines: " << run.out;
}

TEST_F(TarnovctlTest, NoSensorOnThePortOrNoPortAtAll)
{
    // This device exists and opens, so the failure comes from the unanswered line check. The
    // second run below fails earlier, on opening, and must say so in other words.
    SilentPty nobody;
    const Outcome silent = Tarnovctl({"info", "--port", QString::fromStdString(nobody.device())});
    EXPECT_EQ(silent.status, 1);
    EXPECT_NE(silent.err.find("Timeout-RS-232..."), std::string::npos) << silent.err;

    const Outcome missing = Tarnovctl({"info", "--port", InDir("no-such-device")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open port"), std::string::npos) << missing.err;
}

TEST_F(TarnovctlTest, FilesThatCannotBeWrittenEndWithStatusThree)
{
    SimulatedSensor sensor;
    // The parent directory does not exist, so no file can be created at this path by either
    // command.
    const QString nowhere = InDir("no-such-dir/x");
    const Outcome get = Tarnovctl({"get", "--port", Device(sensor), "--from", "ram", "--out", nowhere});
    EXPECT_EQ(get.status, 3);
    EXPECT_NE(get.err.find("Cannot save parameter file"), std::string::npos) << get.err;

    // Drops what the get run left in the record, so that the check below speaks of the measure run
    // alone.
    sensor.server().ClearRequests();
    const Outcome measure = Tarnovctl({"measure", "--port", Device(sensor), "--csv", nowhere});
    EXPECT_EQ(measure.status, 3);
    EXPECT_TRUE(sensor.commands().empty()) << "the file is opened before the sensor is asked";
}

TEST_F(TarnovctlTest, WrongUsageEndsWithStatusTwoAndTheUsage)
{
    struct Case {
        QStringList args;
        const char* says;
    };
    // Usage is checked before a port is opened: /dev/null is no sensor, yet these runs end with 2
    // and not 1. For --duration, "1e308" is refused for its form, while a 1 with 400 zeros has the
    // right form but exceeds what a double can hold. Empty values are refused both as a separate
    // word and after "=".
    for (const Case& c : {
             Case{{}, "no command given"},
             Case{{"status"}, "unknown command 'status'"},
             Case{{"info"}, "missing --port DEVICE"},
             Case{{"info", "--port"}, "--port needs DEVICE"},
             Case{{"get", "--port", "/dev/null", "--out", "x.dat"}, "missing --from ram|eeprom"},
             Case{{"get", "--port", "/dev/null", "--from", "flash", "--out", "x"}, "must be ram|eeprom, not 'flash'"},
             Case{{"send", "--port", "/dev/null", "--to", "ram"}, "missing FILE"},
             Case{{"send", "--port", "/dev/null", "--to", "ram", "a", "b"}, "unexpected argument 'b'"},
             Case{{"send", "--port=/dev/null", "--to=ram", "--verify=yes", "a"}, "--verify takes no value"},
             Case{{"measure", "--port", "/dev/null", "--count", "-1"}, "--count must be a whole number from 0 on"},
             Case{{"measure", "--port", "/dev/null", "--count", "5x"}, "--count must be a whole number from 0 on"},
             Case{{"measure", "--port", "/dev/null", "--port", "/dev/null"}, "--port given twice"},
             Case{{"ports", "--port", "/dev/null"}, "unknown option --port"},
             Case{{"--bogus"}, "unknown option --bogus"},
             Case{{"measure", "--port", "/dev/null", "--duration", "0"},
                  "--duration must be a number of seconds above 0, not '0'"},
             Case{{"measure", "--port", "/dev/null", "--duration", "-2"}, "--duration must be a number of seconds in digits"},
             Case{{"measure", "--port", "/dev/null", "--duration", "2s"}, "--duration must be a number of seconds in digits"},
             Case{{"measure", "--port", "/dev/null", "--duration", "inf"}, "--duration must be a number of seconds in digits"},
             Case{{"measure", "--port", "/dev/null", "--duration", "1.2.3"}, "--duration must be a number of seconds in digits"},
             Case{{"measure", "--port", "/dev/null", "--duration", "1e308"},
                  "--duration must be a number of seconds in digits and at most one '.', such as 2 or 0.5, not '1e308'"},
             Case{{"measure", "--port", "/dev/null", "--duration", "1" + QString(400, '0')},
                  "--duration must be a number of seconds this program can count"},
             Case{{"measure", "--port", "/dev/null", "--duration"}, "--duration needs S"},
             Case{{"info", "--port", ""}, "--port needs DEVICE, not an empty word"},
             Case{{"info", "--port="}, "--port needs DEVICE, not an empty word"},
             Case{{"get", "--port", "/dev/null", "--from", "ram", "--out", ""}, "--out needs FILE, not an empty word"},
             Case{{"measure", "--port", "/dev/null", "--csv", ""}, "--csv needs FILE, not an empty word"},
             Case{{"measure", "--port", "/dev/null", "--mqtt", "mqtt://127.0.0.1/p", "--mqtt-credentials", ""},
                  "--mqtt-credentials needs FILE, not an empty word"},
             Case{{"watch", "--mqtt", ""}, "--mqtt needs URL, not an empty word"},
         }) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = Tarnovctl(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The usage goes to standard error along with the message, so a command that reads
        // tarnovctl's output through a pipe gets nothing to mistake for data.
        EXPECT_NE(run.err.find("Usage: tarnovctl"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(TarnovctlTest, HelpOnEveryCommand)
{
    const Outcome overview = Tarnovctl({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* command : {"ports", "info", "get", "send", "measure"}) {
        SCOPED_TRACE(command);
        // The line start, the two spaces and the space after the name pin the entry in the command
        // list; a mention inside a sentence does not count.
        EXPECT_NE(overview.out.find(std::string("\n  ") + command + " "), std::string::npos) << overview.out;
        // --help wins over missing arguments: get has no --from and send has no file here, and
        // both still end with 0.
        const Outcome help = Tarnovctl({command, "--port", "/dev/null", "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: tarnovctl ") + command, 0), 0u) << help.out;
        EXPECT_TRUE(help.err.empty()) << help.err;
    }
}

TEST_F(TarnovctlTest, PortsListsTheSerialPortsOfThisMachine)
{
    const Outcome run = Tarnovctl({"ports"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> devices;
    // The device is the part before the first tab. A line without a tab is taken whole, since
    // find() then gives npos.
    for (const std::string& line : Lines(run.out))
        devices.push_back(line.substr(0, line.find('\t')));
    std::vector<std::string> expected;
    // The expected list comes from the same function, called in the test process, so the test also
    // holds on a machine without serial ports, where both lists are empty.
    for (const platform::PortEntry& port : platform::SystemSerialPorts(1))
        expected.push_back(port.device());
    EXPECT_EQ(devices, expected);
}

// The files tarnovctl writes meet a full disk or a read-only directory: the
// old file stays byte for byte, standard error gives the system's reason.
TEST_F(TarnovctlTest, SavesThatFailLeaveTheOldFileWholeAndSayWhyWithStatusThree)
{
    struct Case {
        const char* what;
        QStringList args;  // the file comes last
        const char* says;
    };
    // Each says ends with an opening quote; the check below adds the path, the closing quote and
    // the system's reason to make one unbroken piece of the message.
    const std::vector<Case> cases{
        {"get --out", {"get", "--from", "ram", "--out"}, "Cannot save parameter file \""},
        {"measure --csv", {"measure", "--count", "3", "--csv"}, "Cannot write the measurements to \""},
    };
    const QByteArray old = "old bytes that must stay\n";
    const std::string skipped = InEachTroubledPlace(cases, [&](const Case& c, DiskTrouble trouble, SmallFileSystem& place) {
        // The old file has to be there before the trouble begins, since nothing could be written
        // to a full disk or a read-only directory afterwards.
        place.Put("old.file", old);
        place.Trouble(trouble);
        SimulatedSensor sensor;
        const QString file = place.path("old.file");
        // The file follows directly after --out or --csv, the last word of args, so it becomes
        // that option's value. The port has to come after it.
        const Outcome run = Tarnovctl(c.args + QStringList{file, "--port", Device(sensor)});
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find(c.says + file.toStdString() + "\": " + Reason(trouble)), std::string::npos) << run.err;
        EXPECT_EQ(FileText(file), old.toStdString());
        EXPECT_EQ(place.Names(), QStringList{"old.file"}) << "no temporary file stays";
    });
    // The places that could be set up have been checked by now. A skip names the rest, where a
    // plain pass would suggest that they had run.
    if (!skipped.empty())
        GTEST_SKIP() << "the full disk cases did not run: " << skipped;
}

TEST_F(TarnovctlTest, MeasureTouchesItsFileOnlyOnceItHasAMeasurementForIt)
{
    // Three runs below fail at later and later steps: opening the port, the line check, and the
    // first measurement after a complete set-up. The old content is compared once, after all
    // three.
    WriteFile(InDir("keep.csv"), "yesterday's run\n");
    const Outcome noPort = Tarnovctl({"measure", "--port", InDir("no-such-device"), "--csv", InDir("keep.csv")});
    EXPECT_EQ(noPort.status, 1) << noPort.err;
    SilentPty nobody;
    const Outcome silent =
        Tarnovctl({"measure", "--port", QString::fromStdString(nobody.device()), "--csv", InDir("keep.csv")});
    EXPECT_EQ(silent.status, 1) << silent.err;
    // Line check, hardware, parameter set and firmware text answered, then no measurement.
    SimulatedSensor fallsSilent;
    fallsSilent.server().SetFaults(FaultsWith([](auto& f) { f.commands = {cmd::Measurement}; f.silentAfter = 0; }));
    const Outcome setUpOnly = Tarnovctl({"measure", "--port", Device(fallsSilent), "--csv", InDir("keep.csv")});
    EXPECT_EQ(setUpOnly.status, 1) << setUpOnly.err;
    // Proves that this run got through its set-up: the text is the one for missing measurements,
    // not the one for a failed line check.
    EXPECT_NE(setUpOnly.err.find("Timeout RS232-Line!"), std::string::npos) << setUpOnly.err;
    EXPECT_EQ(FileText(InDir("keep.csv")), "yesterday's run\n");
    // Hidden files are listed too, so a temporary file whose name begins with a dot would be
    // found.
    EXPECT_EQ(QDir(InDir(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.csv"});

    SimulatedSensor answers;
    ASSERT_EQ(Tarnovctl({"measure", "--port", Device(answers), "--count", "1", "--csv", InDir("keep.csv")}).status, 0);
    // Two rows show that the file was replaced: text added after the old line would give three.
    EXPECT_EQ(CsvRows(FileText(InDir("keep.csv"))).size(), 2u) << "the header and its measurement replace it";
}

// Nothing but a regular file is read: a FIFO would block tarnovctl, /dev/zero
// would fill its memory, and no parameter file comes near 64 KiB.
TEST_F(TarnovctlTest, SendRefusesWhatIsNoRegularFileWithoutBlockingOrReadingIt)
{
    ASSERT_TRUE(QDir(InDir(".")).mkdir("folder.dat"));
    // Its size is 100000000 bytes, far over the limit of 65536, but a sparse file takes hardly any
    // room on the disk.
    MakeSparseFile(InDir("huge.dat"));
    const WatchedFifo fifo(InDir("fifo.dat"));
    ASSERT_TRUE(fifo.made());
    struct Case {
        QString file;
        const char* says;
    };
    // The messages name what was found, so the kind of file has to be determined without opening
    // it: opening a FIFO for reading blocks until a writer comes.
    for (const Case& c : {Case{InDir("fifo.dat"), "it is a FIFO (named pipe), not a regular file"},
                          Case{"/dev/null", "it is a character device, not a regular file"},
                          Case{"/dev/zero", "it is a character device, not a regular file"},
                          Case{InDir("folder.dat"), "it is a directory, not a regular file"},
                          Case{InDir("huge.dat"), "it holds 100000000 bytes, more than the 65536"}}) {
        SCOPED_TRACE(c.file.toStdString());
        SimulatedSensor sensor;
        const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "ram", c.file});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find("Cannot open parameter file \"" + c.file.toStdString() + "\": " + c.says),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(sensor.commands().empty());
    }
    // Checked once after the loop; the watcher lives through all the runs, so an open at any time
    // would have been noticed.
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
}

// A save must not put a regular file where a device or a directory is:
// as root, /dev/null would be gone for the whole system.
TEST_F(TarnovctlTest, SavesRefuseWhatIsNoRegularFileAndReplaceNothing)
{
    ASSERT_TRUE(QDir(InDir(".")).mkdir("folder"));
    // A link to a device is the harder case: the path itself can be replaced, so the save has to
    // look at what the link leads to.
    ASSERT_TRUE(QFile::link("/dev/null", InDir("null.dat")));
    struct Case {
        QStringList args;  // the file comes last
        QString file;
        const char* says;
    };
    const QStringList get{"get", "--from", "ram", "--out"};
    const QStringList measure{"measure", "--count", "2", "--csv"};
    for (const Case& c : {Case{get, "/dev/null", "it is a character device, not a regular file"},
                          Case{get, InDir("null.dat"), "it is a character device, not a regular file"},
                          Case{get, InDir("folder"), "it is a directory, not a regular file"},
                          Case{measure, "/dev/null", "it is a character device, not a regular file"},
                          Case{measure, InDir("folder"), "it is a directory, not a regular file"}}) {
        SCOPED_TRACE((c.args.first() + " " + c.file).toStdString());
        SimulatedSensor sensor;
        const Outcome run = Tarnovctl(c.args + QStringList{c.file, "--port", Device(sensor)});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find(c.file.toStdString() + "\": " + c.says), std::string::npos) << run.err;
        EXPECT_TRUE(sensor.commands().empty()) << "refused before the sensor is asked";
        // /dev/null, the link and the directory are looked at after every run, so a failure is
        // traced to the case that caused it.
        EXPECT_TRUE(IsCharacterDevice("/dev/null"));
        EXPECT_TRUE(QFileInfo(InDir("null.dat")).isSymLink());
        EXPECT_TRUE(QFileInfo(InDir("folder")).isDir());
        EXPECT_TRUE(QDir(InDir("folder")).isEmpty());
    }
    // QDir::System is needed to list a link that leads to a device. The directory is not listed,
    // as QDir::Dirs is not asked for, so null.dat must be the only name.
    EXPECT_EQ(QDir(InDir(".")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"null.dat"})
        << "no temporary file stays";
}

TEST_F(TarnovctlTest, DashIsStandardOutputAndAFullOneFailsWithStatusThree)
{
    SimulatedSensor sensor;
    sensor.setRam(SetInRange());
    const Outcome get = Tarnovctl({"get", "--port", Device(sensor), "--from", "ram", "--out", "-"});
    ASSERT_EQ(get.status, 0) << get.err;
    // The output is exactly the parameter file, so messages have to go to standard error or they
    // would end up in a redirected backup.
    EXPECT_EQ(get.out, WriteParameterFile(SetInRange()));
    // A relative name, looked up in the test's working directory, which the child inherits: "-"
    // must not be taken for a file name.
    EXPECT_FALSE(QFile::exists("-"));

    const Outcome measure = Tarnovctl({"measure", "--port", Device(sensor), "--count", "2", "--csv", "-"});
    ASSERT_EQ(measure.status, 0) << measure.err;
    EXPECT_EQ(CsvRows(measure.out).size(), 3u) << measure.out;

    for (const QStringList& args : {QStringList{"get", "--from", "ram", "--out", "-"},
                                    QStringList{"measure", "--count", "2"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // On Linux /dev/full opens normally and fails each write for lack of space. Output is
        // often buffered, so the error may appear only on flushing, and the program has to check
        // that before it reports success.
        const Outcome full = Tarnovctl(args + QStringList{"--port", Device(sensor)}, "/dev/full");
        EXPECT_EQ(full.status, 3);
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    }
}

TEST_F(TarnovctlTest, ARefusedFileIsQuotedWithItsControlCharactersMadeVisible)
{
    WriteFile(InDir("esc.dat"), "  500\n\x1B]0;owned\x07\x1B[2J\n");  // retitles the window, clears the screen
    SimulatedSensor sensor;
    const Outcome run = Tarnovctl({"send", "--port", Device(sensor), "--to", "ram", InDir("esc.dat")});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("line 2 holds \"\\x1b]0;owned\\x07\\x1b[2J\", not a number"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1B\x07"), std::string::npos) << "no control byte reaches the terminal";
}

// What an error quotes from the command line is shown, not obeyed: an escape
// sequence, a line end that would fake a line of its own, a bidi override.
TEST_F(TarnovctlTest, ErrorsShowTheArgumentsTheyQuoteWithTheirControlCharactersEscaped)
{
    // The expected status differs by case: 1 for a port, 2 for wrong usage, 3 for a file. So the
    // escaping is checked on each of these error paths.
    struct Case {
        QStringList args;
        std::string says;
        int status;
    };
    const QString escape = QString::fromUtf8("\x1B[31mred\nfake line\u202E");
    const std::string shown = "\\x1b[31mred\\nfake line\\u202e";
    const QStringList publishing{"measure", "--port", "/dev/null", "--mqtt", "mqtt://127.0.0.1/p"};
    for (const Case& c : {
             Case{{"info", "--port", InDir("tty") + escape}, InDir("tty").toStdString() + shown, 1},
             Case{publishing + QStringList{"--sensor-id", escape}, "the sensor id \"" + shown + "\"", 2},
             Case{{"send", "--port", "/dev/null", "--to", "ram", InDir("set") + escape},
                  "Cannot open parameter file \"" + InDir("set").toStdString() + shown + "\"", 3},
             Case{{"info", "--port", "/dev/null", "--" + escape}, "unknown option --" + shown, 2},
             Case{{"get", "--port", "/dev/null", "--from", escape, "--out", "x"}, "not '" + shown + "'", 2},
         }) {
        SCOPED_TRACE(c.says);
        const Outcome run = Tarnovctl(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The complete quotation has to fit in the first line. A line end passed on as it is would
        // cut the quotation after "red", and the search would fail.
        const std::string firstLine = run.err.substr(0, run.err.find('\n'));
        EXPECT_NE(firstLine.find(c.says), std::string::npos) << "on one line: " << run.err;
        EXPECT_EQ(run.err.find_first_of("\x1B\r"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\u202E"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tarnov::testing

#include "support/pty_master.h"

namespace tarnov::testing {
namespace {

// Answers the line check and the hardware request as a sensor would, then
// pulls its end of the pty at once: the port is gone before tarnovctl's next
// exchange begins, though it has not noticed yet.
void AnswerTwiceThenVanish(PtyMaster& line)
{
    sim::SensorModel model{sim::SensorConfig{}};
    // Two exchanges are the line check and the hardware request. info asks for the firmware text
    // next, and that request meets the closed line.
    for (int i = 0; i < 2; ++i) {
        const std::string request = line.read(kFrameSize, 10.0);
        // Stops when no whole frame arrives in time. The pty then stays open, and the test fails
        // on the messages it expects instead of hanging here.
        if (request.size() != kFrameSize)
            return;
        Frame frame{};
        std::copy(request.begin(), request.end(), frame.begin());
        const std::vector<std::uint8_t> answer = model.Answer(frame);
        line.write(std::string(answer.begin(), answer.end()));
    }
    line.close();
}

TEST_F(TarnovctlTest, AVanishedPortIsReportedInWordsForACommandLineWithoutQtWarnings)
{
    struct Case {
        const char* what;
        // Fills whichever of the caller's objects its case needs and leaves the others empty.
        // These objects must outlive the call, because the device and the thread are still in use
        // while tarnovctl runs.
        std::function<std::string(std::jthread& sensorThread, std::unique_ptr<SimulatedSensor>&,
                                  std::unique_ptr<PtyMaster>&)>
            prepare;  // returns the device
    };
    const std::vector<Case> cases{
        {"while it waits for a reply",
         [](std::jthread&, std::unique_ptr<SimulatedSensor>& sensor, std::unique_ptr<PtyMaster>&) {
             sensor = std::make_unique<SimulatedSensor>();
             // One answer is given and then the device goes away, so the program is already
             // waiting for its second reply when the port disappears.
             sensor->server().SetFaults(FaultsWith([](auto& f) { f.vanishAfter = 1; }));
             return sensor->device();
         }},
        {"between two exchanges",
         [](std::jthread& sensorThread, std::unique_ptr<SimulatedSensor>&, std::unique_ptr<PtyMaster>& line) {
             line = std::make_unique<PtyMaster>();
             // The thread keeps a reference to the caller's pointer, not a copy, so it must end
             // before that pointer is destroyed.
             sensorThread = std::jthread([&line] { AnswerTwiceThenVanish(*line); });
             return line->device();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SimulatedSensor> sensor;
        std::unique_ptr<PtyMaster> line;
        // Declared last and so destroyed first: std::jthread joins in its destructor, which makes
        // sure the thread has ended before the line it uses is gone.
        std::jthread sensorThread;
        const std::string device = c.prepare(sensorThread, sensor, line);
        const Outcome run = Tarnovctl({"info", "--port", QString::fromStdString(device)});
        // Only the second case starts a thread; joining one that was never started would throw.
        if (sensorThread.joinable())
            sensorThread.join();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("tarnovctl: " + device + " lost: "), std::string::npos) << run.err;
        // The two searches from here on look for words that suit a window with a choice of ports
        // and would help nobody on a command line.
        EXPECT_EQ(run.err.find("pick a port"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Port 1"), std::string::npos) << "no port ring on a command line: " << run.err;
        for (const char* qt : {"QIODevice", "QSerialPort", "device not open"})
            EXPECT_EQ(run.err.find(qt), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tarnov::testing

#include <signal.h>

#include <QDeadlineTimer>

namespace tarnov::testing {
namespace {

// A program built beside tarnovctl in the build tree.
QString BuiltBesideTarnovctl(const char* pathInBuild)
{
    // tarnovctl lies one directory below the root of the build tree, so the step up leads to that
    // root and pathInBuild is counted from there.
    return QDir(QFileInfo(QStringLiteral(TARNOVCTL_PATH)).absolutePath() + "/..").absoluteFilePath(pathInBuild);
}

TEST_F(TarnovctlTest, EveryProgramPrintsTheOneVersionAndListsItInItsHelp)
{
    struct Case {
        const char* name;
        QString program;
        QStringList args;
    };
    const QString tarnovctl = QStringLiteral(TARNOVCTL_PATH);
    const QString sim = BuiltBesideTarnovctl("sim/tarnov-sensor-sim");
    const QString gui = BuiltBesideTarnovctl("src/app/tarnov-derar");
    // --version is tried by itself, in its short form and after a command with a port: in the last
    // case it must still win over measuring.
    for (const Case& c : {Case{"tarnovctl", tarnovctl, {"--version"}}, Case{"tarnovctl", tarnovctl, {"-v"}},
                          Case{"tarnovctl", tarnovctl, {"measure", "--port", "/dev/null", "--version"}},
                          Case{"tarnov-sensor-sim", sim, {"--version"}}, Case{"tarnov-derar", gui, {"--version"}}}) {
        SCOPED_TRACE(c.program.toStdString() + " " + c.args.join(' ').toStdString());
        ASSERT_TRUE(QFileInfo::exists(c.program));
        QProcess run;
        run.start(c.program, c.args);
        // A program that ignored the option and opened its window or began its normal work would
        // not end by itself and would fail here after 30 seconds.
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        // The text must match exactly, with one line end and nothing more, so that scripts can
        // read it. TARNOV_VERSION is a string literal and joins its neighbours at compile time.
        EXPECT_EQ(run.readAllStandardOutput().toStdString(), std::string(c.name) + " " TARNOV_VERSION "\n");
        EXPECT_TRUE(run.readAllStandardError().isEmpty());

        QProcess help;
        help.start(c.program, {"--help"});
        ASSERT_TRUE(help.waitForFinished(30000));
        EXPECT_EQ(help.exitCode(), 0);
        EXPECT_TRUE(help.readAllStandardOutput().contains("--version")) << "--help names --version";
    }
}

// The man pages come from the source tree, beside the tests' own sources.
TEST_F(TarnovctlTest, ManPagesCarryTheOneVersion)
{
    // __FILE__ lies two directories below the source root, hence the two steps up. The path
    // compiled in has to be valid where the test runs.
    const QDir man(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../packaging/man");
    for (const char* page : {"tarnov-derar.1", "tarnovctl.1", "tarnov-sensor-sim.1"}) {
        SCOPED_TRACE(page);
        const std::string text = FileText(man.filePath(QString::fromLatin1(page)));
        ASSERT_EQ(text.rfind(".TH ", 0), 0u) << "a man page: " << man.filePath(page).toStdString();
        // All three pages carry "tarnov-derar" and the version in their title line, whichever
        // program they describe.
        EXPECT_NE(Lines(text).at(0).find("\"tarnov-derar " TARNOV_VERSION "\""), std::string::npos) << Lines(text)[0];
    }
}

std::string HelpText(const QString& program, const QStringList& args)
{
    QProcess help;
    help.start(program, args);
    // The function returns a string, so it cannot use ASSERT. A program that failed leaves an
    // empty help text, which the caller's count of options notices.
    EXPECT_TRUE(help.waitForFinished(30000));
    return help.readAllStandardOutput().toStdString();
}

// Every option a program's --help offers, and every command of tarnovctl,
// has its place in the man page, written as groff writes it ("\-\-port").
TEST_F(TarnovctlTest, ManPagesNameEveryCommandAndOptionTheProgramsOffer)
{
    const QDir man(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../packaging/man");
    const QString tarnovctl = QStringLiteral(TARNOVCTL_PATH);
    struct Case {
        const char* page;
        QString program;
        // Each entry is one set of arguments that prints a help text; every option found in any of
        // them has to be on the page.
        std::vector<QStringList> helps;
        std::vector<std::string> commands;
        std::vector<const char*> sections;
    };
    // Begins with the general help and adds one for each of the six commands, so seven texts are
    // searched for tarnovctl.
    std::vector<QStringList> tarnovctlHelps{{"--help"}};
    const std::vector<std::string> commands{"ports", "info", "get", "send", "measure", "watch"};
    for (const std::string& command : commands)
        tarnovctlHelps.push_back({QString::fromStdString(command), "--help"});
    const std::vector<const char*> files{".SH OPTIONS", ".SH FILES", ".SH EXIT STATUS"};
    for (const Case& c : {Case{"tarnovctl.1", tarnovctl, tarnovctlHelps, commands, files},
                          Case{"tarnov-sensor-sim.1", BuiltBesideTarnovctl("sim/tarnov-sensor-sim"), {{"--help"}}, {},
                               {".SH OPTIONS", ".SH EXIT STATUS"}},
                          Case{"tarnov-derar.1", BuiltBesideTarnovctl("src/app/tarnov-derar"), {{"--help"}}, {},
                               {".SH OPTIONS", ".SH MENUS", ".SH KEYBOARD", ".SH READING THE GRAPHS",
                                ".SH THE LINK LAMP", ".SH FILES", ".SH EXIT STATUS"}}}) {
        SCOPED_TRACE(c.page);
        const std::string page = FileText(man.filePath(QString::fromLatin1(c.page)));
        ASSERT_FALSE(page.empty());
        for (const QStringList& args : c.helps) {
            const std::string help = HelpText(c.program, args);
            // A lower-case letter must follow the two dashes, so a plain dash or a row of them is
            // not taken for an option. The group holds the name without its dashes.
            const std::regex option("--([a-z][a-z0-9-]*)");
            int options = 0;
            for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
                ++options;
                // groff turns a bare '-' into a hyphen, which cannot be searched or copied as a
                // minus, so pages write "\-". "--mqtt-credentials" is therefore looked up as
                // "\-\-mqtt\-credentials".
                std::string groff = "\\-\\-" + std::regex_replace((*it)[1].str(), std::regex("-"), "\\-");
                EXPECT_NE(page.find(groff), std::string::npos) << (*it)[0] << " of " << args.join(' ').toStdString();
            }
            // Without this count a help text that was empty or written in another form would pass,
            // as the loop would have nothing to check.
            EXPECT_GT(options, 0) << "the help lists options: " << help;
        }
        // A command has to stand alone on a .B line; its name inside running text is not enough.
        for (const std::string& command : c.commands)
            EXPECT_NE(page.find(".B " + command + "\n"), std::string::npos) << "the command " << command;
        for (const char* section : c.sections)
            EXPECT_NE(page.find(section), std::string::npos) << section;
    }
}

// groff finds every character and macro of each page, in the C locale as
// man runs there (the ASCII terminal) and on the devices of other locales.
TEST_F(TarnovctlTest, ManPagesRenderWithoutWarningsInTheCLocale)
{
    const QDir man(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../packaging/man");
    // Starts from the inherited environment because groff is found through PATH, then replaces
    // only what decides the locale.
    QProcessEnvironment cLocale = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_CTYPE", "LC_MESSAGES"})
        cLocale.remove(QString::fromLatin1(name));
    cLocale.insert("LC_ALL", "C");
    for (const char* page : {"tarnov-derar.1", "tarnovctl.1", "tarnov-sensor-sim.1"})
        for (const char* device : {"-Tascii", "-Tutf8", "-Tps"}) {
            SCOPED_TRACE(std::string(page) + " " + device);
            QProcess groff;
            groff.setProcessEnvironment(cLocale);
            // -ww turns on all warnings and -z drops the formatted page, so only messages are
            // left.
            groff.start("groff", {"-ww", "-man", "-z", device, man.filePath(QString::fromLatin1(page))});
            ASSERT_TRUE(groff.waitForFinished(60000)) << "groff is installed and ends";
            EXPECT_EQ(groff.exitCode(), 0);
            // A warning need not change the exit status, so standard error has to be empty as
            // well.
            EXPECT_EQ(groff.readAllStandardError().toStdString(), "");
        }
}

// Every line measure writes to standard error at the end (the statistics
// summary, then the count and rate) is in the page as it is printed, but for
// the figures.
TEST_F(TarnovctlTest, ManPageShowsEveryLineOfMeasuresSummary)
{
    const QDir man(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../packaging/man");
    QProcess groff;
    // The options after -P go to the terminal driver and switch off colour, overstriking and
    // underlining. Without them, control sequences inside the words would defeat the plain search
    // below.
    groff.start("groff", {"-man", "-Tutf8", "-P-cbou", man.filePath("tarnovctl.1")});
    ASSERT_TRUE(groff.waitForFinished(60000));
    // Numbers, with or without decimals, and the dash that can stand in place of a figure all
    // become '#'. "3 measurements in 0.25 s" turns into "# measurements in # s" on both sides, so
    // a page with sample figures matches a live run.
    const auto withoutFigures = [](const std::string& text) {
        return std::regex_replace(text, std::regex("[0-9]+(\\.[0-9]+)?|\u2014"), "#");
    };
    const std::string page = withoutFigures(groff.readAllStandardOutput().toStdString());
    SimulatedSensor sensor;
    const Outcome run = Tarnovctl({"measure", "--port", Device(sensor), "--count", "3", "--csv", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    // Guards the loop below, which would pass without checking anything if the summary were
    // missing.
    EXPECT_GE(lines.size(), 10u) << "the band, eight figures and the rate: " << run.err;
    for (const std::string& line : lines)
        EXPECT_NE(page.find(withoutFigures(line) + "\n"), std::string::npos) << "the page shows: " << line;
}

// The count in "N measurements in T s: R per s" on standard error; -1 without it.
std::int64_t SummaryCount(const std::string& err)
{
    // Finds the fixed words first and then goes back to the nearest "tarnovctl: ", which is 11
    // characters long. In "tarnovctl: 5 measurements in" the words start at 12 and the prefix at
    // 0, so one character, "5", is taken from position 11.
    const std::size_t at = err.find(" measurements in ");
    const std::size_t from = err.rfind("tarnovctl: ", at);
    if (at == std::string::npos || from == std::string::npos)
        return -1;
    return std::stol(err.substr(from + 11, at - from - 11));
}

// Whole CSV lines only: the '#' lines, the column names, then eleven fields
// a line, the last one ended.
void ExpectWholeCsvLines(const std::string& out)
{
    // Returns before the last character is read, since an empty string has none. The calling test
    // goes on after a failure here.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n') << "the last line is whole";
    const auto lines = CsvRows(out);
    EXPECT_EQ(lines.at(0), kMeasurementColumns);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(Fields(lines[i]).size(), 11u) << "line " << i << ": " << lines[i];
}

TEST_F(TarnovctlTest, MeasureEndsByItselfAtTheFirstLimitReached)
{
    struct Case {
        QStringList limits;
        std::int64_t lines;  // -1: as many as the time allowed
        double seconds;
    };
    // One run has only a time limit, one reaches its count long before its 30 seconds, and one
    // reaches its time long before its count. So each limit is seen to win over the other.
    for (const Case& c : {Case{{"--duration", "0.6"}, -1, 0.6}, Case{{"--count", "3", "--duration", "30"}, 3, 30.0},
                          Case{{"--duration", "0.6", "--count", "100000"}, -1, 0.6}}) {
        SCOPED_TRACE(c.limits.join(' ').toStdString());
        SimulatedSensor sensor;
        const double start = platform::Timer();
        const Outcome run = Tarnovctl(QStringList{"measure", "--port", Device(sensor), "--csv", "-"} + c.limits);
        const double took = platform::Timer() - start;
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectWholeCsvLines(run.out);
        const auto lines = CsvRows(run.out);
        // The first row holds the column names and is no measurement.
        const std::int64_t measured = static_cast<std::int64_t>(lines.size()) - 1;
        if (c.lines >= 0)
            EXPECT_EQ(measured, c.lines);
        else
            EXPECT_GE(measured, 3) << "measures for the whole time";
        EXPECT_EQ(SummaryCount(run.err), measured) << run.err;
        // No reply may be lost at the end: a request sent just before the time was up still gets
        // its line.
        EXPECT_EQ(static_cast<std::int64_t>(AnswersTo(sensor.requests()).size()), measured) << "a line for every reply";
        // The last request went out before the time was up: the reply before
        // it came earlier (the times are rounded to ms).
        if (measured >= 2) {
            // The last row but one. With two measurements there are three rows, so index 1 is the
            // first measurement and never the column names.
            EXPECT_LE(std::stod(Fields(lines[lines.size() - 2]).at(1)), c.seconds + 0.0005);
        }
        // The 20 seconds on top leave room for starting the program and for a slow machine; the
        // limit only catches a run that does not stop.
        EXPECT_LT(took, c.seconds + 20.0) << "it stopped";
    }
}

// The value of one quantity in the quality statistics on standard error
// ("tarnovctl: mean: 503.250 (umValue ...)" gives "503.250"); "" when missing.
std::string StatisticsValue(const std::string& err, const std::string& quantity)
{
    // The prefix and the colon belong to the key, so that a name as short as "s" is found only
    // where a line gives that quantity.
    const std::string key = "tarnovctl: " + quantity + ": ";
    const std::size_t at = err.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + key.size();
    // The value ends at the first space or line end. If neither follows, the length becomes huge
    // and substr() stops at the end of the text.
    return err.substr(from, err.find_first_of(" \n", from) - from);
}

// Mvalue's mean and the replies outside tVal ± tol, from the CSV rows (the
// column names first).
struct CsvQuality {
    double mean = 0.0;
    std::int64_t outOfBand = 0;
};

// Recomputes the figures from the written lines, independently of the program. At least one data
// row is needed, because the mean is divided by the number of rows after the column names.
CsvQuality QualityOf(const std::vector<std::string>& lines)
{
    const auto names = Fields(lines.at(0));
    // Looks columns up by name. An unknown name gives the index one past the end, and the at()
    // calls below then throw instead of reading a wrong column.
    const auto column = [&names](const std::string& name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    CsvQuality q;
    long double sum = 0.0L;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = Fields(lines[i]);
        const int mvalue = std::stoi(fields.at(column("Mvalue_px")));
        const int tVal = std::stoi(fields.at(column("tVal_px")));
        const int tol = std::stoi(fields.at(column("tol_px")));
        sum += mvalue;
        // Values on the limits are inside the band: with tVal 900 and tol 30, both 870 and 930 are
        // in and 931 counts as out.
        q.outOfBand += mvalue < tVal - tol || mvalue > tVal + tol ? 1 : 0;
    }
    q.mean = static_cast<double>(sum / static_cast<long double>(lines.size() - 1));
    return q;
}

TEST_F(TarnovctlTest, MeasureEndsWithTheQualityStatisticsOfTheLinesItWrote)
{
    struct Case {
        const char* what;
        QStringList args;
        int silentAfter;  // -1: the sensor answers every request
        int status;
    };
    for (const Case& c : {Case{"a count", {"--count", "20"}, -1, 0}, Case{"a duration", {"--duration", "0.6"}, -1, 0},
                          Case{"a sensor that falls silent", {"--count", "20"}, 3, 1}}) {
        SCOPED_TRACE(c.what);
        SimulatedSensor sensor;
        // The silence strikes measurements only, so the set-up succeeds and three lines are
        // written before the run ends with status 1. The statistics must cover these three all the
        // same.
        if (c.silentAfter >= 0)
            sensor.server().SetFaults(
                FaultsWith([&c](auto& f) { f.commands = {cmd::Measurement}; f.silentAfter = c.silentAfter; }));
        const Outcome run = Tarnovctl(QStringList{"measure", "--port", Device(sensor), "--csv", "-"} + c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        const auto lines = CsvRows(run.out);
        // At least two measurements, since a standard deviation needs two values and the row of
        // names adds one.
        ASSERT_GE(lines.size(), 3u) << run.out;
        const CsvQuality q = QualityOf(lines);
        EXPECT_EQ(StatisticsValue(run.err, "count"), std::to_string(lines.size() - 1)) << run.err;
        // Both sides are rounded to three decimals as text, so tiny differences in the arithmetic
        // do not matter.
        EXPECT_EQ(StatisticsValue(run.err, "mean"), QString::number(q.mean, 'f', 3).toStdString()) << run.err;
        EXPECT_EQ(StatisticsValue(run.err, "out of band"), std::to_string(q.outOfBand)) << run.err;
        for (const char* quantity : {"s", "min", "max", "Cp", "Cpk"})
            EXPECT_FALSE(StatisticsValue(run.err, quantity).empty()) << quantity << ": " << run.err;
        // Cp and Cpk divide by the spread, which is zero when all readings are equal; the summary
        // must not print the result of such a division as a number.
        EXPECT_EQ(run.err.find("inf"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("nan"), std::string::npos) << run.err;
    }
}

// The seq (CSV line) of the first of rows first.. that ends six rising Mvalues
// in a row, all from first on; 0 when none does.
std::uint64_t FirstSixRising(const std::vector<std::string>& lines, std::size_t first)
{
    const auto names = Fields(lines.at(0));
    const auto column = static_cast<std::size_t>(std::find(names.begin(), names.end(), "Mvalue_px") - names.begin());
    // Counts the values in the current rise, not the steps between them: six rising values are
    // five steps. An equal or lower value starts again at 1. With first = 6 and a rise on every
    // row, row 6 counts 1 and row 11 counts 6, so 11 is returned.
    std::size_t rising = 0;
    for (std::size_t row = first; row < lines.size(); ++row) {
        const bool up = row > first && std::stoi(Fields(lines[row]).at(column)) >
                                           std::stoi(Fields(lines[row - 1]).at(column));
        rising = up ? rising + 1 : 1;
        // Row numbers serve as seq because the column names take index 0 and measurements count
        // from 1. This also leaves 0 free to mean that no such rise exists.
        if (rising == 6)
            return row;
    }
    return 0;
}

TEST_F(TarnovctlTest, MeasureWithRulesSaysTheLimitsAndEachViolationByItsCsvLine)
{
    sim::SensorConfig drifting;
    drifting.driftPerSecond = 100;  // four positions a measurement: a steady rise
    SimulatedSensor sensor(drifting);
    const Outcome run =
        Tarnovctl({"measure", "--port", Device(sensor), "--count", "30", "--csv", "-", "--rules", "--baseline", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = CsvRows(run.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_NE(run.err.find("tarnovctl: Limits from the first 5 values: centre "), std::string::npos) << run.err;
    // The first five measurements form the baseline that the limits are taken from, so the search
    // for a violation starts at the sixth, which is row 6.
    const std::uint64_t seq = FirstSixRising(lines, 6);
    ASSERT_NE(seq, 0u) << run.out;
    const std::string told = "tarnovctl: Rule 5 (6 in a row rising or falling) at seq " + std::to_string(seq) + ", ";
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    // A rule that fired one value too soon would count five rising values as six. Naming the line
    // before the right one catches that.
    EXPECT_EQ(run.err.find("Rule 5 (6 in a row rising or falling) at seq " + std::to_string(seq - 1) + ","),
              std::string::npos)
        << "not a line early: " << run.err;

    struct Refused {
        QStringList args;
        const char* reason;
    };
    // --baseline has no meaning without --rules, and one value has no spread to take limits from;
    // both count as wrong usage and so end with 2.
    for (const Refused& r : {Refused{{"--baseline", "5"}, "--baseline needs --rules"},
                             Refused{{"--rules", "--baseline", "1"}, "--baseline must be at least 2"}}) {
        SCOPED_TRACE(r.reason);
        const Outcome refused = Tarnovctl(QStringList{"measure", "--port", Device(sensor), "--count", "3"} + r.args);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find(r.reason), std::string::npos) << refused.err;
    }
}

// The lines of text that begin with prefix, with it taken off.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line.substr(prefix.size()));
    return found;
}

// The lines of text that tell a violation ("Rule 5 (…) at seq 11, …"), prefix taken off.
std::vector<std::string> ViolationLines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    // The search takes "Rule " off along with the prefix, and it is put back below. Lines that
    // begin the same but lack " at seq " are left out, as they report no single violation.
    for (const std::string& line : LinesStarting(text, prefix + "Rule "))
        if (line.find(" at seq ") != std::string::npos)
            found.push_back("Rule " + line);
    return found;
}

TEST_F(TarnovctlTest, StatsOfMeasuresCsvGivesTheSummaryAndViolationsOfTheLiveRun)
{
    sim::SensorConfig drifting;
    // A steady drift guarantees violations, so the comparison below has something to compare.
    drifting.driftPerSecond = 100;
    SimulatedSensor sensor(drifting);
    const QString csv = InDir("shift.csv");
    const Outcome live = Tarnovctl(
        {"measure", "--port", Device(sensor), "--count", "40", "--csv", csv, "--rules", "--baseline", "5"});
    ASSERT_EQ(live.status, 0) << live.err;
    // The replay gets the same baseline as the live run. A different number would give other
    // limits and with them other violations.
    const Outcome replay = Tarnovctl({"stats", csv, "--baseline", "5"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");

    const std::vector<std::string> violations = ViolationLines(live.err, "tarnovctl: ");
    ASSERT_FALSE(LinesStarting(live.err, "tarnovctl: Rule 5 ").empty()) << "the drift broke a rule: " << live.err;
    // measure tells violations on standard error with its name in front; stats prints them on
    // standard output without it. Once the prefix is off, the lists have to be identical.
    EXPECT_EQ(ViolationLines(replay.out, ""), violations) << "the same lines, with the same seq and times";
    const std::vector<std::string> limits = LinesStarting(live.err, "tarnovctl: Limits from");
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(LinesStarting(replay.out, "Limits from").at(0), limits[0]);
    // Every line measure said but its rate, its summary (band to Cpk) too.
    const std::vector<std::string> summary = Lines(replay.out);
    for (const std::string& line : Lines(live.err)) {
        // The rate belongs to the live run and cannot be had from a recording, so that one line is
        // left out.
        if (line.find(" measurements in ") == std::string::npos) {
            // Skips the 11 characters of "tarnovctl: ". The order is not checked here, only that
            // the replay has the same line somewhere.
            EXPECT_NE(std::find(summary.begin(), summary.end(), line.substr(11)), summary.end()) << line;
        }
    }
    // Counted from the end, because the number of violation lines before the summary varies. The
    // heading is followed by ten lines and one more for each of the kRunRuleCount rules.
    EXPECT_EQ(summary.at(summary.size() - kRunRuleCount - 11).rfind("40 measurements from ", 0), 0u) << replay.out;
}

TEST_F(TarnovctlTest, StatsRefusesAForeignCsvPlainlyAndLeavesOutACutLastLine)
{
    WriteFile(InDir("foreign.csv"), "name,value\nx,1\n");
    const Outcome foreign = Tarnovctl({"stats", InDir("foreign.csv")});
    EXPECT_EQ(foreign.status, 3);
    // The whole of standard error is compared, so the refusal is a single line with the file, the
    // line number and the reason, without a usage text.
    EXPECT_EQ(foreign.err, "tarnovctl: Cannot read the recording \"" + InDir("foreign.csv").toStdString() +
                               "\": line 1: not a recording of this program: no '# ' metadata block\n");
    EXPECT_EQ(foreign.out, "");

    // Read piece by piece, yet only a regular file: a FIFO would block it, /dev/zero never end.
    const WatchedFifo fifo(InDir("fifo.csv"));
    ASSERT_TRUE(fifo.made());
    for (const auto& [file, says] : {std::pair{InDir("fifo.csv"), "it is a FIFO (named pipe), not a regular file"},
                                     std::pair{QStringLiteral("/dev/zero"), "it is a character device, not a regular file"}}) {
        const Outcome refused = Tarnovctl({"stats", file});
        EXPECT_EQ(refused.status, 3);
        EXPECT_EQ(refused.err, "tarnovctl: Cannot read the recording \"" + file.toStdString() + "\": " + says + "\n");
    }
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";

    SimulatedSensor sensor;
    const Outcome live = Tarnovctl({"measure", "--port", Device(sensor), "--count", "5", "--csv", "-"});
    ASSERT_EQ(live.status, 0) << live.err;
    // Ten characters are fewer than one data line holds, so only the last measurement is damaged:
    // it loses its line end and part of its fields.
    WriteFile(InDir("cut.csv"), live.out.substr(0, live.out.size() - 10));
    const Outcome cut = Tarnovctl({"stats", InDir("cut.csv")});
    EXPECT_EQ(cut.status, 0) << cut.err;
    EXPECT_NE(cut.err.find("\" line 14: cut off before its end"), std::string::npos) << cut.err;
    EXPECT_NE(cut.out.find("count: 4\n"), std::string::npos) << cut.out;
}

// As a terminal's shell leaves it: a write into a closed pipe raises SIGPIPE.
void DefaultSigpipe()
{
    ::signal(SIGPIPE, SIG_DFL);
}

TEST_F(TarnovctlTest, MeasureIntoHeadStopsCleanlyOnceHeadHasItsLines)
{
    SimulatedSensor sensor;
    // The shell builds a real pipeline. The program path and the device are passed as $0 and $1,
    // so they need no quoting inside the script. A pipeline ends with the status of head, so
    // tarnovctl's own status is echoed to standard error.
    QProcess shell;
    // Runs in the child before the shell starts. A signal ignored by the test process would stay
    // ignored across exec, and the case to be tested, where SIGPIPE can end the program, would not
    // arise.
    shell.setChildProcessModifier(DefaultSigpipe);
    // The eight '#' lines and the column names, then two measurements.
    shell.start("sh", {"-c", "{ \"$0\" measure --port \"$1\" --duration 2 --csv -; echo \"status $?\" >&2; } | head -n 11",
                       QStringLiteral(TARNOVCTL_PATH), Device(sensor)});
    ASSERT_TRUE(shell.waitForFinished(30000));
    const std::string out = shell.readAllStandardOutput().toStdString();
    const std::string err = shell.readAllStandardError().toStdString();
    ExpectWholeCsvLines(out);
    // Eight '#' lines, the column names and two measurements make the eleven lines that head lets
    // through.
    EXPECT_EQ(Lines(out).size(), 11u) << out;
    EXPECT_EQ(CsvRows(out).size(), 3u) << out;
    EXPECT_NE(err.find("status 0\n"), std::string::npos) << "no SIGPIPE (status 141) nor failure: " << err;
    const std::int64_t written = SummaryCount(err);
    EXPECT_GE(written, 2) << err;
    // The one extra request belongs to the reply whose line could not be written. The summary
    // counts only written lines, so it has to be one lower than the sensor's count.
    EXPECT_EQ(static_cast<std::int64_t>(AnswersTo(sensor.requests()).size()), written + 1)
        << "stopped at the first line nobody took, long before the 2 s";
}

TEST_F(TarnovctlTest, MeasureUntilStoppedEndsCleanlyOnSigintOrSigterm)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        SimulatedSensor sensor;
        QProcess run;
        // A count of 0 means no limit, so nothing but the signal ends this run.
        run.start(QStringLiteral(TARNOVCTL_PATH), {"measure", "--port", Device(sensor), "--count", "0"});
        std::string out;
        const QDeadlineTimer patience(30000);
        // Waits for five rows, the column names and four measurements, so the signal arrives in
        // the middle of measuring. The deadline and the check of the state keep the loop from
        // running on if the program hangs or has ended.
        while (CsvRows(out).size() < 5 && !patience.hasExpired() && run.state() != QProcess::NotRunning) {
            run.waitForReadyRead(1000);
            // Output is collected piece by piece, and a piece may end inside a line. Whole lines
            // are demanded only after the program has ended and the rest has been read.
            out += run.readAllStandardOutput().toStdString();
        }
        ASSERT_GE(CsvRows(out).size(), 5u) << "measures on and on: " << out << run.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), signal), 0);
        ASSERT_TRUE(run.waitForFinished(30000));
        out += run.readAllStandardOutput().toStdString();
        const std::string err = run.readAllStandardError().toStdString();
        // By default either signal would kill the process, which Qt reports as a crash. A normal
        // exit shows that the program handled the signal itself.
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << err;
        ExpectWholeCsvLines(out);
        const std::int64_t measured = static_cast<std::int64_t>(CsvRows(out).size()) - 1;
        EXPECT_EQ(SummaryCount(err), measured) << err;
        EXPECT_EQ(StatisticsValue(err, "count"), std::to_string(measured)) << "and in the statistics: " << err;
        EXPECT_EQ(static_cast<std::int64_t>(AnswersTo(sensor.requests()).size()), measured)
            << "the reply awaited when the signal came is written too";
    }
}

}  // namespace
}  // namespace tarnov::testing
