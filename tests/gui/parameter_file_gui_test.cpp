// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/file_transfer.h"
#include "app/message_log.h"
#include "app/message_window.h"
#include "app/panel_mapping.h"
#include "files/parameter_file.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// What a file dialog showed when it opened.
struct SeenDialog {
    // Stays false when no file dialog opened, so a test asserts on it before trusting the other
    // fields, which would otherwise be mere defaults.
    bool opened = false;
    QString title;
    QString directory;
    QString acceptLabel;
    QString proposedName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool refusesNative = true;  // the dialog itself turned the desktop's dialog off
};

// As the user does: the name (or a whole path) typed into the name field.
// selectFile() would not do, as it leaves a field that has the focus alone.
void TypeFileName(QFileDialog& dialog, const QString& path)
{
    // "fileNameEdit" is the object name Qt gives the name field of its own widget dialog; a
    // desktop's native dialog has no such child. The assertion below ends this helper alone, not
    // the caller.
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(path);
}

// Loading a missing file, or saving over an existing one, would make the
// dialog ask back in a message box of its own, which no test answers.
bool AnswerWithoutQuestion(const QFileDialog& dialog, const QString& path)
{
    // One comparison covers both refusals. Saving to a file that exists gives true == true, and
    // loading one that is missing gives false == false; the two harmless pairings differ and pass.
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    if (QFileInfo::exists(path) == saving) {
        ADD_FAILURE() << (saving ? "would ask to overwrite " : "no file to load: ") << path.toStdString();
        return false;
    }
    return true;
}

// Notes what the next file dialog shows, then chooses path, or cancels when
// path is empty; then runs once the choice is made, before the program
// takes it.
std::shared_ptr<SeenDialog> AnswerFileDialog(const QString& path, const std::function<void()>& then = {})
{
    // Shared between the caller and the handler, because the handler runs after this function has
    // returned. The caller therefore gets an object that is still empty and may read it once the
    // dialog has been dealt with.
    auto seen = std::make_shared<SeenDialog>();
    // Has to be called before the click that opens the dialog. The captures are copies, since the
    // arguments may be gone by the time the handler runs.
    WhenFileDialogOpens([seen, path, then](QFileDialog& dialog) {
        seen->opened = true;
        seen->title = dialog.windowTitle();
        seen->directory = dialog.directory().absolutePath();
        seen->acceptLabel = dialog.labelText(QFileDialog::Accept);
        // value(0) gives an empty string when the dialog proposes no file, where indexing an empty
        // list would be an error.
        seen->proposedName = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        seen->mode = dialog.acceptMode();
        seen->refusesNative = dialog.testOption(QFileDialog::DontUseNativeDialog);
        // An answer that would raise a question cancels the dialog instead. The failure is already
        // recorded, and the test goes on rather than waiting on a message box.
        if (path.isEmpty() || !AnswerWithoutQuestion(dialog, path)) {
            dialog.reject();
        } else {
            TypeFileName(dialog, path);
            if (then)  // told before the program hears of the choice
                QObject::connect(&dialog, &QFileDialog::filesSelected, then);
            // accept() is protected in QFileDialog but public in QDialog, so the cast is what lets
            // this compile. The call is virtual and still runs QFileDialog's version, which emits
            // filesSelected; that is why the connection above comes first.
            static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept(): the user's OK
        }
    });
    return seen;
}

// A file that cannot be opened gives empty bytes, so a missing file shows up as a wrong size or
// line in the caller's checks.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates what was there, and the QFile closes at the end of the scope, so the bytes
// are in the file before the program is asked to read it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Line n (1 = first) of a parameter file, without its line end.
QByteArray FileLine(const QByteArray& file, int n)
{
    return file.mid(7 * (n - 1), 5);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory and a
// sensor of its own, and files from one test cannot affect the next.
class ParameterFile : public ProgramTest {
protected:
    // A program on a simulated sensor, with its dialogs opening in a fresh
    // directory and the file target selected.
    Program& StartWithFileTarget()
    {
        // The order matters: the program must run before its directory and target can be set, and
        // the request log is cleared last. What the sensor received while starting is then gone,
        // and an empty command list later means that saving or loading sent nothing.
        Start({sensor_.device()});
        p().proj_dir = dir_.path().toStdString();
        Click(p().main().RBTFile);
        sensor_.server().ClearRequests();
        return p();
    }

    // Builds the path without creating anything, so it serves equally for files that must not
    // exist.
    QString InDir(const QString& name) const { return dir_.filePath(name); }
    SimulatedSensor& sensor() { return sensor_; }

    // How often View > Messages holds text as a line of its own.
    int TimesInMessages(const QString& text)
    {
        // Compares whole lines, so a longer message that merely contains text is not counted.
        // Tests expect exactly 1, which catches both a missing message and one logged twice.
        int times = 0;
        for (const LoggedMessage& line : MessagesOf(p())->log().lines())
            times += line.text == text ? 1 : 0;
        return times;
    }

    // Presses button and answers the file dialog it opens with path.
    std::shared_ptr<SeenDialog> Answer(const QString& path, QAbstractButton* button)
    {
        // The answer is set up before the click, as the dialog may open during it. An empty path
        // cancels. When this returns, the dialogs have settled or a failure has been recorded, so
        // the caller can check the results at once.
        auto seen = AnswerFileDialog(path);
        Click(button);
        EXPECT_TRUE(SettleDialogs());
        return seen;
    }

private:
    // Removes the directory and its contents when the fixture is destroyed.
    QTemporaryDir dir_;
    SimulatedSensor sensor_;
};

// Runs the same save twice, first cancelled and then confirmed, so the file found at the end can
// only come from the second. The panel values are chosen to be told apart by line in the file.
TEST_F(ParameterFile, SaveWritesThePanelsInTheOriginalFormatAndSendsNothing)
{
    auto& m = StartWithFileTarget().main();
    m.NUMPower->setWord(700);
    m.NUMTargetValue->setWord(1234);
    p().pop().NUMCalSlope->setFloatValue(2.0f);
    p().pop().NUMCalOffset->setFloatValue(-12.0f);
    m.NUMDeltaTol->setWord(3);
    platform::SetRingValue(m.RINGTrigMode, 2);

    const auto seen = Answer(QString(), m.BTNSend);
    ASSERT_TRUE(seen->opened);
    EXPECT_EQ(seen->title, "TARNOV-Series Parameter File");
    EXPECT_EQ(seen->acceptLabel, "OK");
    EXPECT_EQ(seen->mode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen->directory, QString::fromStdString(p().proj_dir));
    EXPECT_EQ(seen->proposedName, "TRNVpara.dat");
    EXPECT_FALSE(QFile::exists(InDir("TRNVpara.dat"))) << "a cancelled save writes nothing";
    EXPECT_EQ(m.TEXTStatus->text(), "Transmit...");

    Answer(InDir("TRNVpara.dat"), m.BTNSend);
    const QByteArray file = FileBytes(InDir("TRNVpara.dat"));
    // 16 lines of 7 bytes make 112; a missing line end or a number wider than 5 characters would
    // change the size.
    ASSERT_EQ(file.size(), 112);
    EXPECT_EQ(file.count("\r\n"), 16);
    EXPECT_EQ(FileLine(file, 1), "  700");
    EXPECT_EQ(FileLine(file, 9), " 1234");
    EXPECT_EQ(FileLine(file, 13), " 2048") << "slope 2.0 times 1024";
    EXPECT_EQ(FileLine(file, 14), "29988") << "offset -12 plus 30000";
    EXPECT_EQ(FileLine(file, 16), "    2") << "firmware 240 saves trigMode in line 16";
    EXPECT_EQ(m.TEXTStatus->text(), "Transmit...") << "a save that worked adds no message";
    EXPECT_EQ(p().file_name, InDir("TRNVpara.dat").toStdString());
    EXPECT_TRUE(sensor().commands().empty()) << "the file target sends nothing to the sensor";
}

TEST_F(ParameterFile, LoadBringsAnOriginalFileIntoRangeOnBothPanels)
{
    auto& m = StartWithFileTarget().main();
    const QByteArray original = " 1001\r\n    1\r\n  600\r\n    2\r\n    0\r\n    9\r\n   10\r\n 2000\r\n  777\r\n"
                                "   50\r\n    1\r\n    2\r\n65535\r\n60001\r\n   16\r\n    3\r\n";
    ASSERT_EQ(original.size(), 112);
    WriteFile(InDir("original.dat"), original);

    const auto seen = Answer(InDir("original.dat"), m.BTNGet);
    ASSERT_TRUE(seen->opened);
    EXPECT_EQ(seen->title, "TARNOV-Parameter-File");
    EXPECT_EQ(seen->acceptLabel, "Load");
    EXPECT_EQ(seen->mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen->directory, QString::fromStdString(p().proj_dir));
    EXPECT_EQ(seen->proposedName, "TRNVpara.dat");

    EXPECT_EQ(m.NUMPower->word(), 500) << "1001 is out of range";
    EXPECT_EQ(m.NUMVideoThreshold->word(), 600);
    EXPECT_EQ(platform::GetRingValue(m.RINGAnaMode), 2);
    EXPECT_EQ(platform::GetRingValue(m.RINGEvalMode), 4) << "9 becomes 4";
    EXPECT_EQ(m.NEDITEdgeLeft->word(), 10);
    EXPECT_EQ(m.NEDITEdgeRight->word(), 2000);
    EXPECT_EQ(m.NUMTargetValue->word(), 777);
    EXPECT_EQ(m.NUMTolReadout->value(), 50);
    EXPECT_EQ(m.NUMAverage->word(), 16);
    EXPECT_FLOAT_EQ(p().pop().NUMCalSlope->floatValue(), 1.0f) << "slope word 65535 becomes 1024";
    EXPECT_FLOAT_EQ(p().pop().NUMCalOffset->floatValue(), 0.0f) << "intersect above 60000 becomes 30000";
    EXPECT_EQ(m.NUMDeltaTol->word(), 3);
    EXPECT_EQ(platform::GetRingValue(m.RINGTrigMode), 3) << "line 16 goes to both deltaTol and trigMode";
    // Checks the parameter set as well as the panels: the corrected slope word is stored, not just
    // displayed.
    EXPECT_EQ(p().params.slope, SLOPEMULTI);
    EXPECT_EQ(m.TEXTStatus->text(), "Parameter file \"" + InDir("original.dat") + "\" loaded");
    EXPECT_EQ(TimesInMessages("Parameter file \"" + InDir("original.dat") + "\" loaded"), 1) << "said once";
    EXPECT_TRUE(sensor().commands().empty()) << "the file target sends nothing to the sensor";
}

TEST_F(ParameterFile, SavedFileLoadsBackWithLine16ByTheSensorsFirmware)
{
    for (const auto& [softversion, line16] : {std::pair{239, 3}, std::pair{240, 2}}) {
        sim::SensorConfig config;
        config.softversion = static_cast<std::uint16_t>(softversion);
        SimulatedSensor sensor(config);
        // Each round runs its own sensor and Program instead of the fixture's, because the
        // firmware version differs. The port list has to name the sensor before the program
        // starts.
        UsePorts({sensor.device()});
        QTemporaryDir dir;
        // The file goes into a subdirectory, so a dialog that followed the last file would open in
        // "sub" and fail the directory check below.
        ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
        Program program;
        StartProgram(program);
        program.proj_dir = dir.path().toStdString();
        auto& m = program.main();
        Click(m.RBTFile);
        m.NUMPower->setWord(700);
        // One step below 1.0, that is slope word 1023. Truncating or rounding on the way through
        // the panel and the file would turn it into a neighbouring word.
        program.pop().NUMCalSlope->setFloatValue(1023.0f / 1024.0f);
        m.NUMDeltaTol->setWord(3);
        platform::SetRingValue(m.RINGTrigMode, 2);
        GetPanelValues(program);
        ParameterSet saved = program.params;
        saved.deltaTol = saved.trigMode = static_cast<std::uint16_t>(line16);

        AnswerFileDialog(dir.filePath("sub/set.dat"));
        Click(m.BTNSend);
        ASSERT_TRUE(SettleDialogs());
        // Moves the panels away from the saved values, so 700 and 1023 can only reappear if the
        // file was really read.
        m.NUMPower->setWord(100);
        program.pop().NUMCalSlope->setFloatValue(3.0f);
        const auto seen = AnswerFileDialog(dir.filePath("sub/set.dat"));
        Click(m.BTNGet);
        ASSERT_TRUE(SettleDialogs());

        EXPECT_EQ(seen->directory, dir.path()) << "the dialogs open in proj_dir, not where the last file was";
        EXPECT_EQ(program.params, saved) << "firmware " << softversion;
        EXPECT_EQ(m.NUMPower->word(), 700);
        EXPECT_EQ(program.params.slope, 1023) << "the slope word survives the round trip";
        EXPECT_EQ(m.NUMDeltaTol->word(), line16) << "firmware " << softversion;
        // The next round opens port 1 again on a different simulated sensor, so this one has to be
        // closed first.
        platform::CloseCom(1);
    }
}

TEST_F(ParameterFile, RefusedFileKeepsTheParameterSetAndSaysWhichFileAndWhy)
{
    auto& m = StartWithFileTarget().main();
    // 7 * 15 = 105 bytes cut the file exactly after its fifteenth line. The numbers present are
    // intact and the refusal is about their count.
    WriteFile(InDir("short.dat"), WriteParameterFile(Packet{}).substr(0, 7 * 15).c_str());
    WriteFile(InDir("text.dat"), "  500\r\n    0\r\n  abc\r\n");
    // A complete file, present when the dialog is answered and therefore accepted there. Its
    // afterChoice removes it before the program opens it, which is how the open error is reached
    // without the dialog asking back.
    WriteFile(InDir("vanishing.dat"), WriteParameterFile(Packet{}).c_str());
    struct Case {
        QString name;
        QString message;
        std::function<void()> afterChoice;
    };
    const std::vector<Case> cases{
        {"short.dat", "Parameter file \"" + InDir("short.dat") + "\" refused: it holds only 15 of the 16 numbers", {}},
        {"text.dat", "Parameter file \"" + InDir("text.dat") + "\" refused: line 3 holds \"abc\", not a number", {}},
        {"vanishing.dat", "Cannot open parameter file \"" + InDir("vanishing.dat") + "\": No such file or directory",
         [this] { QFile::remove(InDir("vanishing.dat")); }},
    };
    m.NUMPower->setWord(321);
    m.NUMTargetValue->setWord(654);
    // Takes the edited panels into the parameter set before it is copied. Set and panels then
    // agree on 321 and 654, and a refused load must leave both that way.
    GetPanelValues(p());
    const ParameterSet before = p().params;
    // The packet of the link is compared too, so a file refused halfway, such as text.dat with two
    // good lines, must not leave its first numbers there.
    const Packet ppBefore = p().link.pp;

    for (const Case& c : cases) {
        AnswerFileDialog(InDir(c.name), c.afterChoice);
        Click(m.BTNGet);
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(m.TEXTStatus->text(), c.message);
        // The log keeps growing over the cases, but each message names its own file, so the count
        // for each is still 1.
        EXPECT_EQ(TimesInMessages(c.message), 1) << "said once";
        EXPECT_EQ(p().params, before) << c.name.toStdString();
        EXPECT_EQ(p().link.pp, ppBefore) << c.name.toStdString();
        EXPECT_EQ(m.NUMPower->word(), 321) << c.name.toStdString();
        EXPECT_EQ(m.NUMTargetValue->word(), 654) << c.name.toStdString();
    }
}

TEST_F(ParameterFile, CancelledLoadShowsTheSetAndTheLastStatusAgain)
{
    auto& m = StartWithFileTarget().main();
    // Taken before the load dialog opens, as this is the text that must be back after the cancel.
    const std::string lastStatus = p().link.szStatus;
    const ParameterSet before = p().params;
    m.NUMPower->setWord(999);  // edited, not yet taken: the panels show the parameter set again

    const auto seen = Answer(QString(), m.BTNGet);
    ASSERT_TRUE(seen->opened);
    EXPECT_EQ(p().params, before);
    // The unsaved 999 is dropped: cancelling redraws the panels from the parameter set instead of
    // taking the edit into it.
    EXPECT_EQ(m.NUMPower->word(), before.power);
    EXPECT_EQ(m.TEXTStatus->text().toStdString(), lastStatus);
}

TEST_F(ParameterFile, SaveReplacesTheWholeFileOrReportsWhyNot)
{
    auto& m = StartWithFileTarget().main();
    const QString existing = InDir("old.dat");
    // Longer than the 112 bytes of a parameter file. Writing over it without truncating would
    // leave 300 - 112 = 188 old bytes at the end.
    WriteFile(existing, QByteArray(300, '9'));
    p().file_name = existing.toStdString();
    // Called directly, with no dialog: the target is whatever file_name holds, so it is set first.
    SendParaToFile(p());
    EXPECT_EQ(FileBytes(existing).size(), 112) << "nothing of the longer old file is left";
    EXPECT_EQ(QDir(InDir(".")).entryList(QDir::Files), QStringList{"old.dat"}) << "no temporary file stays";

    // The directory "missing" does not exist, so the file cannot be created there.
    const QString unwritable = InDir("missing/new.dat");
    p().file_name = unwritable.toStdString();
    SendParaToFile(p());
    const QString prefix = "Cannot save parameter file \"" + unwritable + "\": ";
    EXPECT_TRUE(m.TEXTStatus->text().startsWith(prefix)) << m.TEXTStatus->text().toStdString();
    // The wording of the reason is left open; the check is that something follows the prefix.
    EXPECT_GT(m.TEXTStatus->text().size(), prefix.size()) << "the reason follows";
    EXPECT_FALSE(QFile::exists(unwritable));
}

// Any name a file may have: one outside Latin-1 shows as it is on the status
// line and in Messages, and the longest a name may be (255 bytes) saves.
TEST_F(ParameterFile, NamesOutsideLatin1AndOfTheLongestLengthSaveLoadAndShowAsTheyAre)
{
    auto& m = StartWithFileTarget().main();
    // Mixes Greek, Cyrillic and an emoji. The emoji lies beyond 16 bits and takes two QChars, so
    // handling the name one QChar at a time could break it.
    const QString unicode = InDir(QStringLiteral("Ωмир😀.dat"));
    // 251 letters and ".dat" make 255 characters, each one byte in UTF-8. A temporary name made by
    // appending to this one would be too long for the file system.
    const QString longest = InDir(QString(251, QLatin1Char('n')) + QStringLiteral(".dat"));
    for (const QString& path : {unicode, longest}) {
        SCOPED_TRACE(path.toStdString());
        m.NUMPower->setWord(432);
        Answer(path, m.BTNSend);
        EXPECT_EQ(FileLine(FileBytes(path), 1), "  432") << "saved under its own name";
        // Overwrites the 432 just saved, so that seeing it again proves the load.
        m.NUMPower->setWord(100);
        Answer(path, m.BTNGet);
        EXPECT_EQ(m.NUMPower->word(), 432);
        const QString loaded = "Parameter file \"" + path + "\" loaded";
        EXPECT_EQ(m.TEXTStatus->text(), loaded);
        EXPECT_EQ(MessagesOf(p())->log().lines().back().text, loaded);
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would be counted.
    // The two are the files saved in the loop.
    EXPECT_EQ(QDir(InDir(".")).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file stays";

    // The directory is not there, so the save fails and the non-Latin-1 path has to come through
    // in the error message as well.
    p().file_name = InDir(QStringLiteral("Ωмир/missing.dat")).toStdString();
    SendParaToFile(p());
    EXPECT_TRUE(m.TEXTStatus->text().startsWith("Cannot save parameter file \"" + InDir(QStringLiteral("Ωмир/"))))
        << m.TEXTStatus->text().toStdString();
}

// Answers the question whether to replace a file, once it is asked, with
// button; gives back what it asked.
std::shared_ptr<QString> AnswerReplaceQuestion(QMessageBox::StandardButton button)
{
    // Stays empty when no question appears, so a caller comparing the text fails instead of
    // crashing.
    auto asked = std::make_shared<QString>();
    ProcessEventsUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
    // The active window is looked up again, since the wait may have ended without a message box.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        *asked = box->text();
        box->button(button)->click();
    }
    return asked;
}

// The name typed lacks the extension the dialog adds: the question names the
// file that would be replaced, and No replaces nothing.
TEST_F(ParameterFile, TheReplaceQuestionNamesTheFileWithItsExtension)
{
    auto& m = StartWithFileTarget().main();
    const QString existing = InDir("notes.txt.dat");
    WriteFile(existing, "the old notes\n");

    // The name as typed does not exist, so the helper lets it through. The clash comes only when
    // the dialog adds ".dat" and arrives at notes.txt.dat.
    AnswerFileDialog(InDir("notes.txt"));
    Click(m.BTNSend);
    // Waits until the first answer has been used before setting up the next one. That next answer
    // must be ready before No is clicked, because No opens the dialog again.
    ProcessEventsUntil([] { return UnansweredFileDialogs() == 0; });
    AnswerFileDialog(QString());  // the dialog opens again after No: cancelled
    EXPECT_EQ(*AnswerReplaceQuestion(QMessageBox::No), "notes.txt.dat already exists.\nDo you want to replace it?");
    ASSERT_TRUE(SettleDialogs());
    EXPECT_EQ(FileBytes(existing), "the old notes\n");

    AnswerFileDialog(InDir("notes.txt"));
    Click(m.BTNSend);
    ProcessEventsUntil([] { return UnansweredFileDialogs() == 0; });
    // Yes saves straight away, so no further dialog answer is set up in this round.
    AnswerReplaceQuestion(QMessageBox::Yes);
    ASSERT_TRUE(SettleDialogs());
    EXPECT_EQ(FileBytes(existing).size(), 112) << "replaced by the parameter file";
    EXPECT_FALSE(QFile::exists(InDir("notes.txt")));
}

// Calls the popup directly, without a program or a sensor, so it needs no fixture.
TEST(FileSelectPopup, SavingFixesTheExtensionAndOpensWhereItIsTold)
{
    QTemporaryDir dir;
    struct Case {
        QString typed;
        QString chosen;
    };
    // A name ending in .dat is kept in either case of letters. Another extension is not replaced
    // but extended, so other.txt becomes other.txt.dat.
    for (const Case& c : {Case{"plain", "plain.dat"}, Case{"kept.dat", "kept.dat"}, Case{"UPPER.DAT", "UPPER.DAT"},
                          Case{"other.txt", "other.txt.dat"}}) {
        const platform::FileSelectRequest request{dir.path(), "TRNVpara.dat", "*.dat", "Save",
                                                  platform::FileSelectButton::Ok};
        const auto seen = AnswerFileDialog(dir.filePath(c.typed));
        QString path;
        // The callback writes to a local variable by reference and may run after this call
        // returns, so the dialogs have to settle before path is read or goes out of scope.
        platform::FileSelectPopup(nullptr, request, [&path](const QString& chosen) { path = chosen; });
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(path.toStdString(), dir.filePath(c.chosen).toStdString());
        EXPECT_EQ(seen->directory, dir.path());
        EXPECT_FALSE(seen->refusesNative) << "the desktop's own dialog wherever the platform has one";
    }

    // Two flags, because a cancel must run the second callback and also leave the first one alone.
    bool chosen = false;
    bool cancelled = false;
    AnswerFileDialog(QString());
    const platform::FileSelectRequest load{dir.path(), "TRNVpara.dat", "*.dat", "Load", platform::FileSelectButton::Load};
    platform::FileSelectPopup(
        nullptr, load, [&chosen](const QString&) { chosen = true; }, [&cancelled] { cancelled = true; });
    ASSERT_TRUE(SettleDialogs());
    EXPECT_FALSE(chosen) << "a cancelled dialog chooses nothing";
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace tarnov::testing

namespace tarnov::testing {
namespace {

TEST_F(ParameterFile, DialogsOpenInTheUsersDocumentsWhenTheProgramsDirectoryTakesNoFiles)
{
    auto& m = StartWithFileTarget().main();
    // Set after the start, replacing the directory the fixture chose. It does not exist, so the
    // save dialog has to fall back to another place.
    p().proj_dir = InDir("not-there").toStdString();  // as /usr/bin is to a user: nowhere to save
    const auto seen = Answer(QString(), m.BTNSend);
    ASSERT_TRUE(seen->opened);
    EXPECT_NE(seen->directory, QString::fromStdString(p().proj_dir));
    // The exact folder depends on the desktop's settings, so the test asks just for a place under
    // the home directory that can be written to.
    EXPECT_TRUE(seen->directory.startsWith(QDir::homePath())) << seen->directory.toStdString();
    EXPECT_TRUE(QFileInfo(seen->directory).isWritable());
}

}  // namespace
}  // namespace tarnov::testing
