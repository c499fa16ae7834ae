// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

#include "display/strip_sample.h"
#include "files/export_measurement_log.h"
#include "files/measurement_csv.h"
#include "files/statistics_csv.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// 2026-12-19 04:05:06.789 UTC.
constexpr std::int64_t kMoment = 1797653106789;

MeasurementValues Reply()
{
    MeasurementValues m;
    m.Ledge = 101;
    m.Redge = 1900;
    m.Mvalue = 1799;
    m.umValue = 65536 + 5;  // words 3 and 4: 5 and 1
    m.tVal = 1800;
    m.tol = 40;
    m.edcnt = 2;
    m.mvstart = 7;  // not a column
    m.anaMax = 1850;
    m.anaMin = 1750;
    m.in0 = 9;  // not a column
    return m;
}

ExportDescription Description()
{
    ExportDescription d;
    d.title = "TARNOV measurement log";
    d.program = "tarnovctl 2.4b";
    d.sensorType = "ccdtype 104 (CCD 2048 / 14 µm)";
    d.firmware = "FW 2.41 Board 1";
    d.port = "/dev/pts/7";
    d.parameters.tVal = 1800;
    d.started = {kMoment, 3600};
    return d;
}

// The lines before the first that is not a comment, and the rest.
struct Parts {
    std::vector<std::string> comments;
    std::vector<std::string> rows;
};

Parts SplitComments(const std::string& text)
{
    Parts parts;
    for (const std::string& line : Split(text, '\n'))
        (parts.rows.empty() && line.rfind('#', 0) == 0 ? parts.comments : parts.rows).push_back(line);
    return parts;
}

TEST(MeasurementCsv, CommentLinesSayWhatTheFileHoldsThenTheColumnsWithTheirUnits)
{
    const std::string header = MeasurementCsvHeader(Description(), kFromFirstRequest);
    ASSERT_EQ(header.back(), '\n');
    const Parts parts = SplitComments(header);
    EXPECT_EQ(parts.comments, (std::vector<std::string>{
                                  "# TARNOV measurement log",
                                  "# program: tarnovctl 2.4b",
                                  "# started: 2026-12-19T05:05:06.789+01:00",
                                  "# sensor_type: ccdtype 104 (CCD 2048 / 14 µm)",
                                  "# firmware: FW 2.41 Board 1",
                                  "# port: /dev/pts/7",
                                  "# parameters: power=500 rs232Mode=0 vThd=512 anaMode=0 polarity=1 eMode=1 eBeg=1 "
                                  "eEnd=1024 tVal=1800 tTol=100 opMode=0 eHardware=1 slope=1024 intersect=30000 "
                                  "average=0 deltaTol=0 trigMode=0",
                                  "# units: time_iso8601 local time with UTC offset; time_s seconds since the first request; "
                                  "_px positions in the sensor's virtual pixels; _um micrometres; edcnt edges found"}));
    ASSERT_EQ(parts.rows.size(), 1u);
    const auto names = Split(parts.rows[0], ',');
    EXPECT_EQ(names, (std::vector<std::string>{"time_iso8601", "time_s", "Ledge_px", "Redge_px", "Mvalue_px",
                                               "umValue_um", "tVal_px", "tol_px", "edcnt", "anaMax_px",
                                               "anaMin_px"}));

    const std::string line = MeasurementCsvLine({kMoment + 2500, 3600}, 2.5, Reply());
    EXPECT_EQ(line, "2026-12-19T05:05:09.289+01:00,2.500,101,1900,1799,65541,1800,40,2,1850,1750\n");
    EXPECT_EQ(Split(line.substr(0, line.size() - 1), ',').size(), names.size());
}

TEST(WallTime, Iso8601IsLocalTimeWithMillisecondsAndTheOffset)
{
    struct Case {
        WallTime t;
        const char* text;
    };
    for (const Case& c : {Case{{0, 0}, "1970-01-01T00:00:00.000+00:00"},
                          Case{{kMoment, 0}, "2026-12-19T04:05:06.789+00:00"},
                          Case{{kMoment, -12600}, "2026-12-19T00:35:06.789-03:30"},
                          Case{{kMoment, -18000}, "2026-12-18T23:05:06.789-05:00"},   // the day before
                          Case{{kMoment + 72000000, 7200}, "2026-12-20T02:05:06.789+02:00"},  // the day after
                          Case{{951782400007, 0}, "2000-02-29T00:00:00.007+00:00"},   // a leap day
                          Case{{1798761599999, 0}, "2026-12-31T23:59:59.999+00:00"},
                          Case{{kMoment, 20700}, "2026-12-19T09:50:06.789+05:45"}}) {
        EXPECT_EQ(Iso8601(c.t), c.text) << c.t.msSinceEpoch << " " << c.t.utcOffsetSeconds;
        EXPECT_EQ(ParseIso8601(c.text), c.t) << c.text << " read back";
    }
}

TEST(WallTime, ParseIso8601ReadsZulu9DigitFractionsAndNoZoneAsUtc)
{
    EXPECT_EQ(ParseIso8601("2026-12-19T04:05:06.789Z"), (WallTime{kMoment, 0}));
    EXPECT_EQ(ParseIso8601("2026-12-19T04:05:06.789999999Z"), (WallTime{kMoment, 0})) << "cut, not rounded";
    EXPECT_EQ(ParseIso8601("2026-12-19T04:05:06.7"), (WallTime{kMoment - 89, 0}));
    EXPECT_FALSE(ParseIso8601("2026-02-29T00:00:00Z"));
}

TEST(WallTime, IsIso8601TakesWhatIso8601WritesAndRefusesAnythingElse)
{
    for (const WallTime t : {WallTime{0, 0}, WallTime{kMoment, -12600}, WallTime{951782400007, 0}})
        EXPECT_TRUE(IsIso8601(Iso8601(t))) << Iso8601(t);
    for (const char* text : {"2026-12-19T07:01:10Z", "2026-12-19T07:01:10.5+01:00", "2026-12-19T07:01:10.123456789Z",
                             "2016-12-31T23:59:60Z", "2026-12-19T07:01:10"})
        EXPECT_TRUE(IsIso8601(text)) << text;
    for (const char* text : {"", "t", "\x1B]52;c;aGk=\x07", "\r\x1B[2K\x1B[1A",
                             "2026-12-19T07:01:10.228+00:00\n2026-12-19,1,2", "2026-12-19T07:01:10.228+00:00 ",
                             "2026-12-19 07:01:10Z", "2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z",
                             "2026-12-19T24:00:00Z", "2026-12-19T07:60:00Z", "2026-12-19T07:01:10.Z",
                             "2026-12-19T07:01:10.1234567890Z", "2026-12-19T07:01:10+1:00", "2026-12-19T07:01:10+01:60",
                             "+2026-12-19T07:01:10Z", "2026-12-19T07:01:1\u0661Z"})
        EXPECT_FALSE(IsIso8601(text)) << text;
}

TEST(MeasurementCsv, TimeHasThreeDecimalsRounded)
{
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case c : {Case{0.0, "0.000"}, Case{0.0004, "0.000"}, Case{0.0006, "0.001"}, Case{1.23456, "1.235"},
                         Case{3600.25, "3600.250"}}) {
        const auto fields = Split(MeasurementCsvLine({}, c.seconds, MeasurementValues{}), ',');
        EXPECT_EQ(fields.at(1), c.text) << c.seconds;
    }
}

TEST(MeasurementCsv, MicrometresKeepTheirSignAndFullWidth)
{
    MeasurementValues m;
    m.umValue = -1;  // words 3 and 4 both 0xFFFF
    EXPECT_EQ(Split(MeasurementCsvLine({}, 0.0, m), ',')[5], "-1");
    m.umValue = 2000000000;
    EXPECT_EQ(Split(MeasurementCsvLine({}, 0.0, m), ',')[5], "2000000000");
}

// A firmware text or a device name may hold anything: none of it may end a
// comment line, start a row or open a quoted field.
TEST(MeasurementCsv, OutsideTextsStayOnTheirOwnCommentLine)
{
    struct Case {
        const char* text;
        const char* written;
    };
    for (const Case& c : {Case{"FW\n2.41", "FW␊2.41"}, Case{"FW\r\n1,2,3", "FW␍␊1,2,3"},
                          Case{"a\"b,\"c\nd\"", "a'b,'c␊d'"}, Case{"#1 # 2", "#1 # 2"},
                          Case{"tab\tdel\x7f", "tab␉del␡"}, Case{"\n", "␊"}, Case{"Größe ²", "Größe ²"},
                          Case{"\u202Eevil\xC2\x9B" "2J", "\\u202eevil\\x9b2J"}, Case{"caf\xE9", "caf\uFFFD"}}) {
        SCOPED_TRACE(c.text);
        for (const bool inFirmware : {true, false}) {
            ExportDescription d = Description();
            (inFirmware ? d.firmware : d.port) = c.text;
            const std::string header = MeasurementCsvHeader(d, kFromFirstRequest);
            const Parts parts = SplitComments(header);
            ASSERT_EQ(parts.comments.size(), SplitComments(MeasurementCsvHeader(Description(), kFromFirstRequest)).comments.size());
            EXPECT_EQ(parts.comments.at(inFirmware ? 4 : 5),
                      std::string(inFirmware ? "# firmware: " : "# port: ") + c.written);
            EXPECT_EQ(parts.rows.size(), 1u) << "only the column names";
            EXPECT_EQ(header.find('"'), std::string::npos);
            EXPECT_EQ(header.find('\r'), std::string::npos);
        }
    }
}

StripHistory Numbered()
{
    StripHistory history{};
    for (int i = 0; i < kStripSamples * kStripTraces; ++i)
        history[static_cast<std::size_t>(i)] = i;
    return history;
}

TEST(StripHistoryCsv, OnlyTheMeasuredSamplesOldestFirstWithTheirTimes)
{
    const std::string header = "sample,time_iso8601,time_s,upper_limit_px,lower_limit_px,tVal_px,Mvalue_px,"
                               "anaMode_value_px";
    struct Case {
        int measured;
        std::vector<std::string> rows;  // after the header
    };
    for (const Case& c : {Case{0, {}},
                          Case{1, {"1,2026-12-19T04:05:06.789+00:00,0.000,495,496,497,498,499"}},
                          Case{3,
                               {"1,2026-12-19T04:05:06.789+00:00,0.000,485,486,487,488,489",
                                "2,2026-12-19T04:05:07.039+00:00,0.250,490,491,492,493,494",
                                "3,2026-12-19T04:05:07.289+00:00,0.500,495,496,497,498,499"}}}) {
        SCOPED_TRACE(c.measured);
        StripTimeline times;
        for (int i = 0; i < c.measured; ++i)
            times.Append({kMoment + 250 * i, 0});
        const Parts parts = SplitComments(StripHistoryCsv(Numbered(), times, Description()));
        EXPECT_EQ(parts.comments.front(), "# TARNOV measurement log");
        ASSERT_FALSE(parts.rows.empty());
        EXPECT_EQ(parts.rows[0], header);
        EXPECT_EQ(std::vector<std::string>(parts.rows.begin() + 1, parts.rows.end()), c.rows);
    }
}

// Every unit the '# units:' line explains is that of a column, and every
// column with a unit has it explained there.
TEST(CsvUnits, TheUnitsLineExplainsExactlyTheColumnsOfItsFile)
{
    StripTimeline times;
    times.Append({kMoment, 0});
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> units;  // as named on the line, in its order
    };
    for (const Case& c : {Case{"measurement log", MeasurementCsvHeader(Description(), kFromFirstRequest),
                               {"time_iso8601", "time_s", "_px", "_um", "edcnt"}},
                          Case{"strip chart", StripHistoryCsv(Numbered(), times, Description()),
                               {"sample", "time_iso8601", "time_s", "_px"}},
                          Case{"statistics summary", StatisticsSummaryCsv(QualityStatistics{}, Description()),
                               {"name", "value"}},
                          Case{"statistics histogram", StatisticsHistogramCsv(QualityStatistics{}, Description()),
                               {"_px", "count"}}}) {
        SCOPED_TRACE(c.file);
        const Parts parts = SplitComments(c.text);
        const std::string line = parts.comments.back();
        ASSERT_EQ(line.rfind("# units: ", 0), 0u) << line;
        std::vector<std::string> named;
        for (const std::string& entry : Split(line.substr(9), ';'))
            named.push_back(Split(entry.substr(entry.front() == ' ' ? 1 : 0), ' ').front());
        EXPECT_EQ(named, c.units) << line;
    }
    EXPECT_NE(SplitComments(StripHistoryCsv(Numbered(), times, Description())).comments.back().find(
                  "time_s seconds since the oldest sample"),
              std::string::npos);
}

TEST(StripHistoryCsv, AFullHistoryKeepsTheTimesOfItsLastHundredSamples)
{
    StripHistory history{};
    StripTimeline times;
    for (int n = 1; n <= kStripSamples + 30; ++n) {
        MeasurementValues m;
        m.Mvalue = static_cast<std::uint16_t>(n);
        AppendStripSample(history, MakeStripSample(m, 0, 100, 4096));
        times.Append({kMoment + 1000 * n, 0});
    }
    const Parts parts = SplitComments(StripHistoryCsv(history, times, Description()));
    ASSERT_EQ(parts.rows.size(), 1u + kStripSamples);
    const auto oldest = Split(parts.rows[1], ',');
    const auto newest = Split(parts.rows.back(), ',');
    EXPECT_EQ(parts.comments.at(2), "# started: 2026-12-19T04:05:37.789+00:00") << "the oldest sample's time";
    EXPECT_EQ(oldest[0], "1");
    EXPECT_EQ(oldest[1], "2026-12-19T04:05:37.789+00:00") << "sample 31 is the oldest kept";
    EXPECT_EQ(oldest[6], "31") << "its Mvalue";
    EXPECT_EQ(newest[0], "100");
    EXPECT_EQ(newest[2], "99.000");
    EXPECT_EQ(newest[6], "130");
}

QStringList DataRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#') && !line.startsWith("time_iso8601"))
            rows << line;
    return rows;
}

double Seconds(const QString& row)
{
    return row.section(',', 1, 1).toDouble();
}

// time_s counts from the request of the first line, not from when the user
// chose the file, nor from the first reply.
TEST(MeasurementLog, TimeCountsFromTheFirstLinesRequest)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");
    MeasurementLog log;
    QString error;
    ASSERT_TRUE(log.Start(path, {}, error)) << error.toStdString();
    platform::Delay(1.0);  // the user presses Run a while after choosing the file
    log.RequestSent();
    platform::Delay(0.05);  // the reply's round trip
    log.Record({});
    log.RequestSent();
    log.Record({});
    log.Stop();
    const QStringList rows = DataRows(path);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_GE(Seconds(rows[0]), 0.05) << "the first reply came a round trip after its request";
    EXPECT_LT(Seconds(rows[0]), 1.0) << "not since the file was chosen";
    EXPECT_GE(Seconds(rows[1]), Seconds(rows[0]));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("time_s seconds since the first request")) << "the units line says so";
}

}  // namespace
}  // namespace tarnov
