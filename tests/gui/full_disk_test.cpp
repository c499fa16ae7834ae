// SPDX-License-Identifier: GPL-3.0-or-later
// Saves of the GUI onto a full disk or into a read-only directory: each must
// say why on the status line and leave the old file byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "program_fixture.h"
#include "support/file_system_fixtures.h"

namespace tarnov::testing {
namespace {

// Answers the dialog's question whether to replace an existing file with Yes,
// if it asks within a second.
void ReplaceWhenAsked(int triesLeft = 100)
{
    // The question runs an event loop of its own inside accept(), so only a timer can answer it.
    // Each look comes 10 ms after the last, which makes about a second for 100 tries. While the
    // active modal widget is still the file dialog, the cast gives null and the next try is set
    // up. Each try starts from the event loop, so the calls do not pile up on the stack.
    QTimer::singleShot(10, [triesLeft] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
        else if (triesLeft > 0)
            ReplaceWhenAsked(triesLeft - 1);
    });
}

// Chooses path in the next file dialog, as the user types it.
void ChooseInNextDialog(const QString& path)
{
    WhenFileDialogOpens([path](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // Must come before accept(), which may not return until the question has been answered.
        ReplaceWhenAsked();
        static_cast<QDialog&>(dialog).accept();
    });
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty. Comparisons with a text that is not empty therefore also
    // prove that the file is still there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture whose program has already measured five values, so that each export has data and a
// failed save can only come from the disk.
class FullDisk : public ProgramTest {
protected:
    void SetUp() override
    {
        Start({sensor_.device()});
        AnswerMeasurements(sensor_, 5);
        Click(p().main().BTNRun);  // something in the strip chart and the graphs
    }

    QAction* Action(const char* name) { return p().panel->findChild<QAction*>(name); }
    QString Status() { return p().main().TEXTStatus->text(); }

    SimulatedSensor sensor_;
};

TEST_F(FullDisk, EverySaveThatFailsSaysWhyAndLeavesTheOldFile)
{
    auto& m = p().main();
    // Makes the file the target of SEND; the first row below relies on it to get a file dialog
    // from the button.
    Click(m.RBTFile);
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> save;  // once the file is chosen in the dialog
        QString says;                // before the file's name
    };
    const std::vector<Case> cases{
        {"SEND to File", "set.dat", [&m] { Click(m.BTNSend); }, "Cannot save parameter file "},
        {"strip chart CSV", "strip.csv", [this] { Action("actionExportStripCsv")->trigger(); },
         "Cannot save strip chart to "},
        {"bar graph PNG", "bar.png", [this] { Action("actionPngBar")->trigger(); },
         "Cannot save the picture of the bar graph to "},
        {"video graph PNG", "video.png", [this] { Action("actionPngVideo")->trigger(); },
         "Cannot save the picture of the video graph to "},
        {"measurement log", "log.csv", [this] { Action("actionRecord")->trigger(); },
         "Cannot record measurements to "},
    };
    const QByteArray old = "the old file, which must stay as it is\n";
    // The body runs for each save in each kind of trouble, with the place handed in. What comes
    // back names the cases that could not be set up here, or is empty.
    const std::string skipped = InEachTroubledPlace(cases, [&](const Case& c, DiskTrouble trouble, SmallFileSystem& place) {
        const QString file = place.path(QString::fromLatin1(c.file));
        // The old file has to be written before the trouble begins, as afterwards the place takes
        // no more data.
        place.Put(QString::fromLatin1(c.file), old);
        place.Trouble(trouble);

        ChooseInNextDialog(file);
        c.save();
        EXPECT_TRUE(SettleDialogs());
        // The whole text is compared: for the CSV it is Cannot save strip chart to, the quoted
        // path, a colon and the system's reason.
        EXPECT_EQ(Status(), c.says + "\"" + file + "\": " + QString::fromStdString(Reason(trouble)));
        EXPECT_EQ(FileBytes(file), old);
        EXPECT_EQ(place.Names(), QStringList{QString::fromLatin1(c.file)}) << "no temporary file stays";
        EXPECT_FALSE(p().measurementLog.recording());
    });
    // Skipped only at the end, so the cases that could run have been checked by then.
    if (!skipped.empty())
        GTEST_SKIP() << "the full disk cases did not run: " << skipped;
}

TEST_F(FullDisk, ALogThatRunsOutOfSpaceStopsKeepsItsWholeLinesAndSaysSo)
{
    SmallFileSystem place;
    if (const std::string why = place.Unavailable(DiskTrouble::Full); !why.empty())
        GTEST_SKIP() << why;
    place.Fill(1);  // room for the header and a hundred lines or so
    const QString file = place.path("log.csv");
    ChooseInNextDialog(file);
    Action("actionRecord")->trigger();
    ASSERT_TRUE(SettleDialogs());
    // The start has to succeed here, so that space runs out in the middle of the recording and not
    // at the header.
    ASSERT_TRUE(p().measurementLog.recording());

    // Keeps every status text from here on, because a later one may replace the message about the
    // stopped log before the click returns.
    const auto shown = RecordStatus(p());
    // More replies than the space left can hold, so run mode goes on after the log has stopped.
    AnswerMeasurements(sensor_, 300);
    Click(p().main().BTNRun);

    const auto& log = p().measurementLog;
    EXPECT_FALSE(log.recording());
    EXPECT_EQ(log.error(), "No space left on device");
    EXPECT_GT(log.lines(), 10);
    EXPECT_LT(log.lines(), 300);
    const QByteArray written = FileBytes(file);
    EXPECT_TRUE(written.endsWith('\n')) << "no half line at the end";
    const auto rows = written.split('\n');
    const auto comments = std::count_if(rows.begin(), rows.end(), [](const QByteArray& l) { return l.startsWith('#'); });
    EXPECT_GT(comments, 0);
    // Each counted line must be on the disk and no other: with 8 comment lines and 90 measurements
    // the file has 8 + 1 + 90 = 99 line ends, the 1 being the column names.
    EXPECT_EQ(written.count('\n'), comments + 1 + log.lines()) << "the header and every line counted";
    const QString stopped = QStringLiteral("stopped after %1 lines: No space left on device").arg(log.lines());
    EXPECT_EQ(p().panel->findChild<QLabel*>("TEXTRecording")->text(), "Recording " + stopped);
    EXPECT_NE(std::find(shown->begin(), shown->end(),
                        ("Recording to \"" + file + "\" " + stopped).toStdString()),
              shown->end())
        << "the status line said so";
    // The log can be started again without a stop by the user.
    EXPECT_TRUE(Action("actionRecord")->isEnabled());
}

}  // namespace
}  // namespace tarnov::testing
