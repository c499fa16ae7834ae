// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdint>

#include "app/message_window.h"
#include "live_line.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using MessageLogTest = ProgramTest;

// Leaves out times and counts, so a line that stands for several repeats gives its text once.
// Where the count matters, the tests use Counted instead.
std::vector<std::string> Texts(const MessageLog& log)
{
    std::vector<std::string> texts;
    for (const LoggedMessage& m : log.lines())
        texts.push_back(m.text.toStdString());
    return texts;
}

// Splits the log at the number of lines start-up left: all before that index belongs to start-up,
// all from it on to the one GET.
TEST_F(MessageLogTest, ListsEveryStatusTextInOrderWithItsTimeAfterStartUpAndAGetTimeOut)
{
    SilentPty nobody;
    Start({nobody.device()});
    MessageWindow& window = *MessagesOf(p());
    const std::vector<std::string> startUp = Texts(window.log());
    ASSERT_GE(startUp.size(), 2u);
    EXPECT_EQ(startUp.front(), "InitVars") << "logged from the first text on";
    EXPECT_EQ(startUp.back(), p().main().TEXTStatus->text().toStdString()) << "the last is what the line shows";

    // Recording begins after start-up, so shown holds just the texts that the click below brings
    // up.
    const auto shown = RecordStatus(p());
    Click(p().main().BTNGet);
    const std::vector<std::string> all = Texts(window.log());
    // A text counted into an earlier line would add no line of its own, so this equality also says
    // that no text of the GET was folded. It stops the test before the comparison below could read
    // past the end of all.
    ASSERT_EQ(all.size(), startUp.size() + shown->size());
    EXPECT_TRUE(std::equal(shown->begin(), shown->end(), all.begin() + static_cast<std::int64_t>(startUp.size())))
        << "the GET's texts follow in the order shown";
    EXPECT_EQ(shown->front(), "Waiting for parameter-frame ...");
    EXPECT_EQ(all.back(), p().main().TEXTStatus->text().toStdString());

    const auto& lines = window.log().lines();
    // Neighbours are compared, so the loop begins at 1. Equal times are allowed, since two texts
    // may come within the same millisecond.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].time, lines[i].time) << "line " << i;
    const auto& waiting = lines[startUp.size()];
    // TIMEOUT is in seconds and msecsTo gives milliseconds, hence the factor 1000. The 50 ms taken
    // off leave room for a timer that fires a little early.
    EXPECT_GE(waiting.time.msecsTo(lines.back().time), static_cast<qint64>(TIMEOUT * 1000) - 50)
        << "the time-out is logged when it came, a time-out after the request";

    // Text() ends each line with a line end, while toPlainText() has none after the last block, so
    // one is added before the two are compared.
    const QString view = window.findChild<QPlainTextEdit*>("TEXTMessages")->toPlainText();
    EXPECT_EQ(view + QLatin1Char('\n'), window.log().Text()) << "the window shows what the log holds";
}

TEST_F(MessageLogTest, CopiesSavesAndClears)
{
    SilentPty nobody;
    Start({nobody.device()});
    MessageWindow& window = *MessagesOf(p());
    const QString text = window.log().Text();
    ASSERT_FALSE(text.isEmpty());
    // Without the multiline option ^ matches only at the very start, so InitVars has to be the
    // first line. The line end right after the text means that it carries no count.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  InitVars\n)")))
        << text.toStdString();

    window.CopyAll();
    // The clipboard has to hold the whole log text, including its last line end.
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    const QTemporaryDir dir;
    const QString path = dir.filePath("messages.txt");
    QString error;
    ASSERT_TRUE(window.SaveTo(path, error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is opened without QIODevice::Text, so line ends are compared as they were written,
    // and the bytes have to decode as UTF-8.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    // The folder is missing, so the file can't be created. The failure has to come back as false
    // with a reason in error.
    EXPECT_FALSE(window.SaveTo(dir.filePath("no-such-folder/messages.txt"), error));
    EXPECT_FALSE(error.isEmpty());

    window.ClearAll();
    EXPECT_TRUE(window.log().lines().empty());
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("TEXTMessages")->toPlainText().isEmpty());
    // Goes in through the link as a status text does in use, which shows that the cleared log
    // still takes new texts and that the old ones don't come back.
    ShowStatus(p().link, "after the clear");
    EXPECT_EQ(Texts(window.log()), (std::vector<std::string>{"after the clear"}));
}

TEST(MessageLogCapTest, KeepsTheLastLinesOnly)
{
    const QDateTime start = QDateTime::currentDateTime();
    // One line below the limit, exactly at it, and seven past it, so that dropping a line too
    // early or too late shows up.
    for (const std::size_t appended : {kMessageLogLines - 1, kMessageLogLines, kMessageLogLines + 7}) {
        MessageLog log;
        // Each text is its own index, so no two are alike and none is folded into a count; the
        // number of lines depends on the limit alone.
        for (std::size_t i = 0; i < appended; ++i)
            log.Append(start.addMSecs(static_cast<qint64>(i)), QString::number(i));
        const std::size_t kept = std::min(appended, kMessageLogLines);
        ASSERT_EQ(log.lines().size(), kept) << appended << " appended";
        // With seven past the limit, appended - kept is 7: texts 0 to 6 are gone and "7" comes
        // first. Below or at the limit the difference is 0 and the first text is still there.
        EXPECT_EQ(log.lines().front().text, QString::number(appended - kept)) << appended << " appended";
        EXPECT_EQ(log.lines().back().text, QString::number(appended - 1)) << appended << " appended";
    }
}

TEST(MessageLogCapTest, TheWindowKeepsAsManyLinesAsTheLog)
{
    // Declared before the window so that it is destroyed after it. A QWidget deletes the children
    // it still has, which must not happen to one on the stack.
    QWidget parent;
    MessageWindow window(&parent);
    // Three texts more than fit, numbered from 0, so 0, 1 and 2 have to go and 3 becomes the first
    // line.
    for (std::size_t i = 0; i < kMessageLogLines + 3; ++i)
        window.Add(QString::number(i));
    const auto* view = window.findChild<QPlainTextEdit*>("TEXTMessages");
    EXPECT_EQ(static_cast<std::size_t>(view->blockCount()), kMessageLogLines);
    // The two spaces that part the time from the text are matched too, so a line ending in 13 or
    // 23 would not pass.
    EXPECT_TRUE(view->document()->firstBlock().text().endsWith("  3"));
}

// The log's lines as "text×count", a line that came once as its text.
std::vector<std::string> Counted(const MessageLog& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& m : log.lines())
        lines.push_back(m.text.toStdString() + (m.count > 1 ? "\u00D7" + std::to_string(m.count) : ""));
    return lines;
}

// One row of the table below: texts go in one by one, and kept is the log afterwards in Counted's
// notation, where "A×3" is a line with a count of 3.
struct RepeatCase {
    const char* what;
    std::vector<std::string> texts;  // as they come, a millisecond apart
    std::vector<std::string> kept;
};

// Each row gets a fresh log, so no count carries over from the row before.
TEST(MessageLogRepeatTest, TextsRepeatedInARowAreKeptOnceWithACount)
{
    const std::vector<std::string> nine{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Eight texts are the longest cycle that is counted; nine different texts in a row, given
    // twice, are one too long and have to stay as 18 lines.
    std::vector<std::string> nineTwice = nine;
    nineTwice.insert(nineTwice.end(), nine.begin(), nine.end());
    // Lines fold only when a whole turn has come again. For A A B A A B the log goes from A×2, B,
    // A×2 to A×4, B×2 with the last B. In A A A B A B the first turn has three A for its B and the
    // second only one, so the turns aren't alike and nothing is folded.
    const RepeatCase cases[] = {
        {"a text again and again", {"A", "A", "A"}, {"A×3"}},
        {"a cycle of two", {"W", "R", "W", "R", "W", "R"}, {"W×3", "R×3"}},
        {"a turn not yet whole stays apart", {"W", "R", "W", "R", "W"}, {"W×2", "R×2", "W"}},
        {"a cycle broken", {"W", "R", "W", "X", "R"}, {"W", "R", "W", "X", "R"}},
        {"what came before and after stays in its place", {"S", "W", "R", "W", "R", "T"}, {"S", "W×2", "R×2", "T"}},
        {"a cycle with a repeat inside", {"A", "A", "B", "A", "A", "B"}, {"A×4", "B×2"}},
        {"no count says more than came", {"A", "A", "A", "B", "A", "B"}, {"A×3", "B", "A", "B"}},
        {"the longest cycle counted", {"1", "2", "3", "4", "5", "6", "7", "8", "1", "2", "3", "4", "5", "6", "7", "8"},
         {"1×2", "2×2", "3×2", "4×2", "5×2", "6×2", "7×2", "8×2"}},
        {"a longer one is not", nineTwice, nineTwice},
    };
    const QDateTime start = QDateTime::currentDateTime();
    for (const RepeatCase& c : cases) {
        MessageLog log;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            log.Append(start.addMSecs(static_cast<qint64>(i)), QString::fromStdString(c.texts[i]));
        EXPECT_EQ(Counted(log), c.kept) << c.what;
    }
}

TEST(MessageLogRepeatTest, ARepeatedLineHasTheTimeOfTheLastAndSaysSinceWhen)
{
    // A fixed time rather than the current one, so that the log's text can be compared letter by
    // letter at the end.
    const QDateTime start(QDate(2026, 12, 19), QTime(5, 5, 6, 789));
    MessageLog log;
    log.Append(start, "Waiting for Data[64] ...");
    log.Append(start.addMSecs(20), "Data[64] block received!");
    log.Append(start.addMSecs(300), "Waiting for Data[64] ...");
    // Completes the second turn of the pair; until this text the log holds three lines, and with
    // it they become two.
    log.Append(start.addMSecs(320), "Data[64] block received!");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].time, start.addMSecs(300));
    EXPECT_EQ(log.lines()[1].time, start.addMSecs(320));
    // The time in front is that of the last occurrence and the one after "since" that of the
    // first: 06.789 plus 300 ms gives 07.089, and the second line runs from 06.809 to 07.109.
    EXPECT_EQ(log.Text(), "2026-12-19 05:05:07.089  Waiting for Data[64] ...  (\u00D72 since 2026-12-19 05:05:06.789)\n"
                          "2026-12-19 05:05:07.109  Data[64] block received!  (\u00D72 since 2026-12-19 05:05:06.809)\n");
}

// Ten minutes of video mode as the status line shows it, on a clock of
// the test's: each cycle a measurement and four block reads of two texts
// (23 texts a second), with a GET pressed halfway. The start-up stays in
// the log, and the video texts are four lines that count them all.
TEST(MessageLogRepeatTest, TenMinutesOfVideoModeStayReadable)
{
    const std::vector<std::string> startUp{"InitVars", "Waiting for parameter-frame ...",
                                           "Parameter-frame received! - Line Ok!", "Waiting for firmware info ...",
                                           "TARNOV-SIM firmware 2.40 - simulated line sensor"};
    // The same two texts also stand in the start-up, but not next to these, so they stay lines of
    // their own. They part the video texts into two runs with separate counts.
    const std::vector<std::string> get{"Waiting for parameter-frame ...", "Parameter-frame received! - Line Ok!"};
    const std::string waiting = "Waiting for Data[64] ...";
    const std::string received = "Data[64] block received!";
    constexpr qint64 kCycleMs = 348;  // 8 texts a cycle: 23 a second
    // Integer division gives 1724 cycles and a half of 862, so each run counts 4 * 862 = 3448 of
    // each text.
    constexpr int kCycles = 600 * 1000 / kCycleMs;
    constexpr int kHalf = kCycles / 2;
    const QDateTime start = QDateTime::currentDateTime();
    // The extra 1000 ms put the video texts after the start-up lines, which are logged in the
    // first few milliseconds.
    const auto at = [&start](int cycle, qint64 ms) { return start.addMSecs(1000 + cycle * kCycleMs + ms); };

    MessageLog log;
    for (std::size_t i = 0; i < startUp.size(); ++i)
        log.Append(start.addMSecs(static_cast<qint64>(i)), QString::fromStdString(startUp[i]));
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // The GET's texts come at 0 and 10 ms of the cycle, ahead of its first block text at 20
        // ms, so times never go backwards.
        if (cycle == kHalf) {
            log.Append(at(cycle, 0), QString::fromStdString(get[0]));
            log.Append(at(cycle, 10), QString::fromStdString(get[1]));
        }
        for (int block = 0; block < 4; ++block) {
            log.Append(at(cycle, 20 + 40 * block), QString::fromStdString(waiting));
            log.Append(at(cycle, 30 + 40 * block), QString::fromStdString(received));
        }
    }

    std::vector<std::string> expected = startUp;
    const std::string before = "×" + std::to_string(4 * kHalf);
    const std::string after = "×" + std::to_string(4 * (kCycles - kHalf));
    expected.insert(expected.end(), {waiting + before, received + before, get[0], get[1], waiting + after,
                                     received + after});
    ASSERT_EQ(Counted(log), expected);
    const auto& lines = log.lines();
    EXPECT_EQ(lines[startUp.size()].first, at(0, 20));
    // The first run ends in the cycle before the GET, with its fourth block: 20 + 3 * 40 = 140 ms
    // into that cycle.
    EXPECT_EQ(lines[startUp.size()].time, at(kHalf - 1, 20 + 3 * 40));
    EXPECT_EQ(lines.back().first, at(kHalf, 30)) << "the second run counted from its first text on";
    EXPECT_EQ(lines.back().time, at(kCycles - 1, 30 + 3 * 40)) << "the time of the last";
    // A folded line moves on to the time of its last occurrence. Because the lines of a turn move
    // together, they keep their order, and no two texts here share a time.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].time, lines[i].time) << "line " << i << " is in order still";
}

// The window shows what the log holds at each step, as a repeat makes its
// last lines give way, also at the log's limit.
TEST(MessageLogRepeatTest, TheWindowShowsTheLinesAsTheyAreCounted)
{
    QWidget parent;
    MessageWindow window(&parent);
    const auto* view = window.findChild<QPlainTextEdit*>("TEXTMessages");
    // Checks the text and the number of blocks. It is called only after an Add, because an empty
    // document still has one block while an empty log has no lines.
    const auto expectSame = [&](const char* when) {
        EXPECT_EQ(view->toPlainText() + QLatin1Char('\n'), window.log().Text()) << when;
        EXPECT_EQ(static_cast<std::size_t>(view->blockCount()), window.log().lines().size()) << when;
    };
    // Covers a single repeat, a folded pair, and a lone W that a different text cuts off. The
    // window has to match after each text, not only at the end.
    for (const QString text : {"A", "A", "W", "R", "W", "R", "W", "B", "B", "W", "R", "W", "R"}) {
        window.Add(text);
        expectSame(text.toUtf8().constData());
    }
    // Different numbers can't fold, so each adds one line and the log ends exactly at its limit.
    for (std::size_t i = window.log().lines().size(); i < kMessageLogLines; ++i)
        window.Add(QString::number(i));
    expectSame("full");
    // Here old lines drop off the front while repeats are taken out at the back, so the view has
    // to follow changes at both ends.
    for (const QString text : {"W", "R", "W", "R", "W", "R"})
        window.Add(text);
    expectSame("counted at the limit");
    // Folding has left the log short of its limit; five different texts fill it again and push it
    // past.
    for (int i = 0; i < 5; ++i)
        window.Add(QStringLiteral("new %1").arg(i));
    expectSame("past the limit");
    EXPECT_EQ(window.log().lines().size(), kMessageLogLines);
}

// On the simulator, a short run of video mode counts its block texts in
// the window, and the firmware text of the start-up is there once.
TEST_F(MessageLogTest, VideoModeCountsItsRepeatsInTheWindow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    MessageWindow& window = *MessagesOf(p());
    const std::vector<std::string> atStart = Counted(window.log());
    ASSERT_FALSE(p().link.firmwareText.empty());
    // Counted adds a count to a repeated line, so only a line that came a single time equals the
    // bare firmware text.
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), p().link.firmwareText), 1) << "the firmware text once";
    const std::size_t startUp = window.log().lines().size();

    // Set up before the click on BTNVideo, which doesn't return until video mode has ended; set up
    // afterwards, nothing would press Stop.
    WhenReady([&sensor] { return MeasurementsOf(sensor) >= 6; },
              [&] { QTest::mouseClick(p().main().BTNStop, Qt::LeftButton); });
    Click(p().main().BTNVideo);  // returns when video mode has ended

    const auto& logged = window.log().lines();
    ASSERT_GE(logged.size(), startUp + 2);
    EXPECT_LE(logged.size(), startUp + 3) << "a cycle's texts twice at most, one turn not yet whole";
    const LoggedMessage& waiting = logged[startUp];
    EXPECT_EQ(waiting.text, "Waiting for Data[64] ...");
    // Stop is pressed once six measurements are seen, so asking for five cycles leaves one that
    // may be cut short.
    EXPECT_GE(waiting.count, 4 * 5) << "four blocks a cycle, five cycles at least";
    EXPECT_EQ(logged[startUp + 1].text, "Data[64] block received!");
    // The two texts are folded as a pair, so their counts rise together. A last turn not yet whole
    // has its own line and doesn't upset this.
    EXPECT_EQ(logged[startUp + 1].count, waiting.count);
    const QString view = window.findChild<QPlainTextEdit*>("TEXTMessages")->toPlainText();
    EXPECT_EQ(view + QLatin1Char('\n'), window.log().Text()) << "the window shows what the log holds";
    EXPECT_TRUE(view.contains(QStringLiteral("Waiting for Data[64] ...  (\u00D7%1 since ").arg(waiting.count)));
}

}  // namespace
}  // namespace tarnov::testing
