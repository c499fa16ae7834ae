// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back the CSVs this program writes: a recording made by the
// program's own writer comes back row for row whatever pieces it arrives
// in, and anything else is refused naming the line that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/measurement_csv.h"
#include "files/recording_csv.h"
#include "model/shift_replay.h"

namespace tarnov {
namespace {

// 2026-12-19 04:05:06.789 UTC.
constexpr std::int64_t kMoment = 1797653106789;
constexpr int kRows = 12;
constexpr int kFirstRowLine = 10;  // after eight '#' lines and the column names

ExportDescription Description()
{
    ExportDescription d;
    d.title = "TARNOV measurement log";
    d.program = "tarnov-derar 2.4b";
    d.port = "/dev/pts/7";
    d.started = {kMoment, 3600};
    return d;
}

// Most fields move with i, some up and some down, so that a swapped column or a row out of place
// cannot go unnoticed. Row 4, for example, has Ledge 104, Redge 1896, Mvalue 1790 + 28 % 23 = 1795
// and anaMin 1746.
MeasurementValues Measured(int i)
{
    MeasurementValues m;
    m.Ledge = static_cast<std::uint16_t>(100 + i);
    m.Redge = static_cast<std::uint16_t>(1900 - i);
    m.Mvalue = static_cast<std::uint16_t>(1790 + (i * 7) % 23);
    m.umValue = 70000 + i;  // beyond 16 bits, as two words give it
    m.tVal = 1800;
    m.tol = 40;
    m.edcnt = 2;
    m.anaMax = 1850;
    m.anaMin = static_cast<std::uint16_t>(1750 - i);
    return m;
}

// Rows lie 38 ms apart, the same step as the 0.038 * i seconds that Recording writes beside them.
// Change one and the other must follow.
WallTime MeasuredAt(int i)
{
    return {kMoment + 38 * i, 3600};
}

// Built with the program's own header and line functions, so the reader is held against what the
// writer really puts out and not against a copied sample. The line function is given no seq, so
// the numbers the tests expect can only come from a row's place in the file.
std::string Recording()
{
    std::string text = MeasurementCsvHeader(Description(), kFromFirstRequest);
    for (int i = 0; i < kRows; ++i)
        text += MeasurementCsvLine(MeasuredAt(i), 0.038 * i, Measured(i));
    return text;
}

// What one parse leaves behind. Rows are collected as they arrive, so a refused text may still
// have some here; accepted must be looked at first.
struct Read {
    bool accepted = false;
    std::string error;
    std::string note;
    std::vector<RecordedRow> rows;
};

// text fed in pieces of piece bytes, as a file is read.
Read Parse(const std::string& text, std::size_t piece = 4096)
{
    RecordingParser parser;
    Read read;
    const auto take = [&read](const RecordedRow& row) { read.rows.push_back(row); };
    // Stays true for an empty text, where the loop never runs. Finish alone then has to refuse the
    // file.
    bool fed = true;
    // Stops at the first piece that is refused. The last piece may be shorter, since substr clips
    // it at the end of the text.
    for (std::size_t at = 0; fed && at < text.size(); at += piece)
        fed = parser.Feed(std::string_view(text).substr(at, piece), take);
    // Finish is called only if each piece was taken; after a refusal the && skips it, and error()
    // is read as Feed left it.
    read.accepted = fed && parser.Finish();
    read.error = parser.error();
    read.note = parser.note();
    return read;
}

// Compares the nine fields that Measured fills in. A field added there must be added here too, or
// a wrong value in it would pass.
bool SameValues(const MeasurementValues& a, const MeasurementValues& b)
{
    return a.Ledge == b.Ledge && a.Redge == b.Redge && a.Mvalue == b.Mvalue && a.umValue == b.umValue &&
           a.tVal == b.tVal && a.tol == b.tol && a.edcnt == b.edcnt && a.anaMax == b.anaMax && a.anaMin == b.anaMin;
}

void ExpectRowsAsWritten(const Read& read, int count)
{
    // An ASSERT, as the loop below indexes up to count and would read past the end of a shorter
    // vector. It leaves only this helper; the calling test goes on.
    ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const RecordedRow& row = read.rows[static_cast<std::size_t>(i)];
        // seq counts data rows from 1, whatever number of header lines came before.
        EXPECT_EQ(row.seq, static_cast<std::uint64_t>(i + 1));
        EXPECT_EQ(row.time, MeasuredAt(i)) << "row " << i;
        // The seconds went through decimal text, so they are compared as doubles within a few
        // units in the last place instead of bit for bit.
        EXPECT_DOUBLE_EQ(row.seconds, 0.038 * i);
        EXPECT_TRUE(SameValues(row.values, Measured(i))) << "row " << i;
    }
}

// Gives each line end the form "\r\n" and copies the other characters as they are. The input must
// hold bare "\n" only, or a carriage return would be doubled.
std::string WithCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

TEST(RecordingCsv, TheWritersRecordingComesBackRowForRowInPiecesOfAnySizeWithCrLfAndABom)
{
    // Pieces of one byte part every "\r" from its "\n" and spread the byte order mark over three
    // calls. 7 and 100 cut lines at changing places, and 1 << 20 hands over the whole text at
    // once.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        const Read read = Parse(Recording(), piece);
        EXPECT_TRUE(read.accepted) << read.error;
        // An empty note means that nothing was left out, unlike the cut recordings further down,
        // which are accepted with a note.
        EXPECT_EQ(read.note, "");
        ExpectRowsAsWritten(read, kRows);
        const Read crlf = Parse(WithCrLf(Recording() + "\n"), piece);  // saved again by an editor, a blank line added
        EXPECT_TRUE(crlf.accepted) << crlf.error;
        ExpectRowsAsWritten(crlf, kRows);
        const Read bom = Parse("\xEF\xBB\xBF" + WithCrLf(Recording()), piece);  // by Notepad, as UTF-8
        EXPECT_TRUE(bom.accepted) << bom.error;
        ExpectRowsAsWritten(bom, kRows);
    }
}

TEST(RecordingCsv, MetadataIsKeptByKeyAndTheTitleFirst)
{
    RecordingParser parser;
    // Passes an empty callback: the parser has to work without a taker for the rows and still
    // count them, as rows() is expected to be 12 below.
    ASSERT_TRUE(parser.Feed(Recording(), {}));
    ASSERT_TRUE(parser.Finish());
    // Guards the two indexes used next. Only a lower bound is asked for, so the writer may add
    // metadata lines without breaking this test.
    ASSERT_GE(parser.metadata().size(), 3u);
    EXPECT_EQ(parser.metadata()[0], (std::pair<std::string, std::string>{"title", "TARNOV measurement log"}));
    EXPECT_EQ(parser.metadata()[1], (std::pair<std::string, std::string>{"program", "tarnov-derar 2.4b"}));
    EXPECT_EQ(parser.rows(), static_cast<std::uint64_t>(kRows));
}

TEST(RecordingCsv, ACutLastLineIsLeftOutAndSaidWhileTheRowsBeforeItStand)
{
    const std::string whole = Recording();
    // Cut inside the last line, and also just before its line end: without
    // it the line may still lack digits, so it never counts.
    for (const std::size_t cut : {std::size_t{20}, std::size_t{1}}) {
        // A cut of 20 also takes 19 characters of the last row, which is longer than that because
        // its time alone has 29. A cut of 1 removes nothing but the line end.
        const Read read = Parse(whole.substr(0, whole.size() - cut));
        EXPECT_TRUE(read.accepted) << read.error;
        EXPECT_EQ(read.note, "line " + std::to_string(kFirstRowLine + kRows - 1) +
                                 ": cut off before its end (the recording stopped while it was written): left out");
        ExpectRowsAsWritten(read, kRows - 1);
    }
    const Read headerOnly = Parse(MeasurementCsvHeader(Description(), kFromFirstRequest));
    EXPECT_TRUE(headerOnly.accepted) << "a recording stopped before the first reply";
    EXPECT_TRUE(headerOnly.rows.empty());
}

TEST(RecordingCsv, WhatIsNoRecordingOfThisProgramIsRefusedNamingTheLine)
{
    // Each bad text is made from a genuine header and row with one thing changed, so the refusal
    // can only be due to that change.
    const std::string header = MeasurementCsvHeader(Description(), kFromFirstRequest);
    const std::string row = MeasurementCsvLine(MeasuredAt(0), 0.0, Measured(0));
    const auto withField = [&header, &row](int field, const std::string& value) {
        std::vector<std::string> fields;
        for (std::size_t from = 0, comma = 0; comma != std::string::npos; from = comma + 1) {
            // Looks for the line end as well as the comma, so the last field is taken without its
            // "\n"; the break below then ends the loop.
            comma = row.find_first_of(",\n", from);
            fields.push_back(row.substr(from, comma - from));
            if (row[comma] == '\n')
                break;
        }
        fields[static_cast<std::size_t>(field)] = value;
        std::string line;
        // A comma is put before a field once the line holds something. That works as long as the
        // first field is not replaced by an empty text.
        for (const std::string& f : fields)
            line += (line.empty() ? "" : ",") + f;
        return header + row + line + "\n";
    };
    const std::string metadataOnly = header.substr(0, header.rfind("time_iso8601"));
    const std::string second = "line " + std::to_string(kFirstRowLine + 1) + ": ";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Messages are compared in full, so a change of wording in the parser has to be made here too.
    // The range cases lie right at the edge: 65536 is one more than 16 bits hold. The endless line
    // is one byte over kLongestLine and has no line end at all.
    const Case cases[] = {
        {"empty", "", "line 1: not a recording of this program: the file is empty"},
        {"foreign CSV", "a,b,c\n1,2,3\n", "line 1: not a recording of this program: no '# ' metadata block"},
        {"foreign, no line end", "a,b,c", "line 1: not a recording of this program: no '# ' metadata block"},
        {"comment, no units", "# my data\nMvalue_px\n1\n",
         "line 2: not a recording of this program: no '# units:' line before the column names"},
        {"strip chart", StripHistoryCsv(StripHistory{}, StripTimeline{}, Description()),
         "line 9: not a recording of this program: no column tol_px among the column names"},
        {"no umValue", "# TARNOV measurement log\n# units: px\ntime_iso8601,time_s,Mvalue_px,tVal_px,tol_px\n",
         "line 3: not a recording of this program: no column umValue_um among the column names"},
        {"ends in the metadata", metadataOnly,
         "line 8: not a recording of this program: it ends before the line of column names"},
        {"short row", header + row + "2026-12-19T05:05:06.789+01:00,1.0,3\n", second + "3 fields, the header has 11"},
        {"Mvalue a word", withField(4, "abc"), second + "Mvalue_px is not a whole number from 0 to 65535: 'abc'"},
        {"Mvalue too large", withField(4, "65536"), second + "Mvalue_px is not a whole number from 0 to 65535: '65536'"},
        {"tol negative", withField(7, "-1"), second + "tol_px is not a whole number from 0 to 65535: '-1'"},
        {"Mvalue a fraction", withField(4, "17.5"), second + "Mvalue_px is not a whole number from 0 to 65535: '17.5'"},
        {"time", withField(0, "yesterday"), second + "time_iso8601 is not an ISO 8601 time: 'yesterday'"},
        {"seconds", withField(1, "nan"), second + "time_s is not a number of seconds: 'nan'"},
        {"endless line", header + std::string(RecordingParser::kLongestLine + 1, '7'),
         "line " + std::to_string(kFirstRowLine) + ": not a recording of this program: a line longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        // The same verdict and the same line number must come out whether the text arrives three
        // bytes at a time or in one piece.
        for (const std::size_t piece : {std::size_t{3}, std::size_t{1} << 20}) {
            const Read read = Parse(c.text, piece);
            EXPECT_FALSE(read.accepted) << c.what;
            EXPECT_EQ(read.error, c.error) << c.what << ", pieces of " << piece;
        }
    }
}

// The replay judges by the recording's own times and numbers.
TEST(ShiftReplay, ViolationsCarryTheRecordingsSeqAndTimeAndTheSpanIsTheRecordings)
{
    ControlChartSettings settings;
    // The first four values are the baseline; the rise 100 to 105 then fills seq 5 to 10, six
    // values in a row.
    settings.baselineSize = 4;
    ShiftReplay replay(settings);
    const double values[] = {100, 102, 99, 101, 100, 101, 102, 103, 104, 105};  // a rise of six ends at seq 10
    std::vector<Violation> violations;
    for (int i = 0; i < 10; ++i) {
        MeasurementValues m;
        m.Mvalue = static_cast<std::uint16_t>(values[i]);
        // Target and tolerance stay the same in all ten rows. A change would restart the
        // statistics, and the count of 10 checked below would not be reached.
        m.tVal = 100;
        m.tol = 10;
        for (const Violation& v : replay.Take(static_cast<std::uint64_t>(i + 1), MeasuredAt(i), m))
            violations.push_back(v);
    }
    // Exactly one: neither the baseline values nor the earlier part of the rise may report
    // anything. It is an ASSERT because element 0 is read next.
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].rule, RunRule::SixTrending);
    EXPECT_EQ(violations[0].completedBy.seq, 10u);
    EXPECT_EQ(violations[0].completedBy.time, MeasuredAt(9));
    EXPECT_EQ(replay.statistics().count(), 10);
    EXPECT_EQ(ReplaySpan(replay), "10 measurements from " + Iso8601(MeasuredAt(0)) + " to " + Iso8601(MeasuredAt(9)));
}

// The summary counts the band changes that restarted the statistics.
TEST(ShiftReplay, TheSummarySaysHowOftenTheBandChanged)
{
    // One row is replayed per tolerance, and said is what must follow the first line of the
    // summary; empty means no word of a band change.
    struct Case {
        std::vector<std::uint16_t> tolerances;
        std::string said;
    };
    // Only the latest change is spelled out, the others are just counted: 10, 12, 14 names the
    // step from 12 to 14 and says 2 in all.
    for (const Case& c : {Case{{10, 10}, ""},
                          Case{{10, 12}, "Restarted: the band changed from 100 ± 10 to 100 ± 12 (1 band change in all)\n"},
                          Case{{10, 12, 14}, "Restarted: the band changed from 100 ± 12 to 100 ± 14 (2 band changes in all)\n"}}) {
        ShiftReplay replay;
        for (std::size_t i = 0; i < c.tolerances.size(); ++i) {
            MeasurementValues m;
            m.Mvalue = 100;
            m.tVal = 100;
            m.tol = c.tolerances[i];
            replay.Take(i + 1, MeasuredAt(static_cast<int>(i)), m);
        }
        const std::string summary = ReplaySummary(replay);
        // Skips the first line of the summary, so only the text after it is compared.
        const std::size_t afterSpan = summary.find('\n') + 1;
        EXPECT_EQ(summary.substr(afterSpan, c.said.size()), c.said);
        // With an empty said the comparison above holds for any summary, so this line is what
        // checks that no band change is mentioned.
        EXPECT_EQ(summary.find(" in all)") != std::string::npos, !c.said.empty()) << summary;
    }
}

}  // namespace
}  // namespace tarnov
