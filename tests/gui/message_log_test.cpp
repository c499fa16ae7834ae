// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app/message_window.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using MessageLogTest = ProgramTest;

std::vector<std::string> Texts(const MessageLog& log)
{
    std::vector<std::string> texts;
    for (const LoggedMessage& m : log.lines())
        texts.push_back(m.text.toStdString());
    return texts;
}

TEST_F(MessageLogTest, ListsEveryStatusTextInOrderWithItsTimeAfterStartUpAndAGetTimeOut)
{
    SilentPty nobody;
    Start({nobody.device()});
    MessageWindow& window = *MessagesOf(p());
    const std::vector<std::string> startUp = Texts(window.log());
    ASSERT_GE(startUp.size(), 2u);
    EXPECT_EQ(startUp.front(), "InitVars") << "logged from the first text on";
    EXPECT_EQ(startUp.back(), p().main().TEXTStatus->text().toStdString()) << "the last is what the line shows";

    const auto shown = RecordStatus(p());
    Click(p().main().BTNGet);
    const std::vector<std::string> all = Texts(window.log());
    ASSERT_EQ(all.size(), startUp.size() + shown->size());
    EXPECT_TRUE(std::equal(shown->begin(), shown->end(), all.begin() + static_cast<std::int64_t>(startUp.size())))
        << "the GET's texts follow in the order shown";
    EXPECT_EQ(shown->front(), "Waiting for parameter-frame ...");
    EXPECT_EQ(all.back(), p().main().TEXTStatus->text().toStdString());

    const auto& lines = window.log().lines();
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].time, lines[i].time) << "line " << i;
    const auto& waiting = lines[startUp.size()];
    EXPECT_GE(waiting.time.msecsTo(lines.back().time), static_cast<qint64>(TIMEOUT * 1000) - 50)
        << "the time-out is logged when it came, a time-out after the request";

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
    EXPECT_TRUE(text.contains(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  InitVars\n)")))
        << text.toStdString();

    window.CopyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    const QTemporaryDir dir;
    const QString path = dir.filePath("messages.txt");
    QString error;
    ASSERT_TRUE(window.SaveTo(path, error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    EXPECT_FALSE(window.SaveTo(dir.filePath("no-such-folder/messages.txt"), error));
    EXPECT_FALSE(error.isEmpty());

    window.ClearAll();
    EXPECT_TRUE(window.log().lines().empty());
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("TEXTMessages")->toPlainText().isEmpty());
    ShowStatus(p().link, "after the clear");
    EXPECT_EQ(Texts(window.log()), (std::vector<std::string>{"after the clear"}));
}

TEST(MessageLogCapTest, KeepsTheLastLinesOnly)
{
    const QDateTime start = QDateTime::currentDateTime();
    for (const std::size_t appended : {kMessageLogLines - 1, kMessageLogLines, kMessageLogLines + 7}) {
        MessageLog log;
        for (std::size_t i = 0; i < appended; ++i)
            log.Append(start.addMSecs(static_cast<qint64>(i)), QString::number(i));
        const std::size_t kept = std::min(appended, kMessageLogLines);
        ASSERT_EQ(log.lines().size(), kept) << appended << " appended";
        EXPECT_EQ(log.lines().front().text, QString::number(appended - kept)) << appended << " appended";
        EXPECT_EQ(log.lines().back().text, QString::number(appended - 1)) << appended << " appended";
    }
}

TEST(MessageLogCapTest, TheWindowKeepsAsManyLinesAsTheLog)
{
    QWidget parent;
    MessageWindow window(&parent);
    for (std::size_t i = 0; i < kMessageLogLines + 3; ++i)
        window.Add(QString::number(i));
    const auto* view = window.findChild<QPlainTextEdit*>("TEXTMessages");
    EXPECT_EQ(static_cast<std::size_t>(view->blockCount()), kMessageLogLines);
    EXPECT_TRUE(view->document()->firstBlock().text().endsWith("  3"));
}

}  // namespace
}  // namespace tarnov::testing
