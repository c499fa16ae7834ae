// SPDX-License-Identifier: GPL-3.0-or-later
// What is not a regular file, picked in the GUI's dialogs: a FIFO (which
// would block the program for good), a device, a directory, a huge file.
// Loads refuse them without blocking, saves without replacing them; and a
// refused file's text reaches the status line only with its control
// characters made visible.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/compare_sources.h"
#include "app/file_transfer.h"
#include "app/panel_mapping.h"
#include "program_fixture.h"
#include "support/file_system_fixtures.h"

namespace tarnov::testing {
namespace {

// Chooses path in the next file dialog as the user types it, and says Yes
// should it ask whether to replace the file there.
void ChooseInNextDialog(const QString& path)
{
    // Only sets up the answer, so it has to be called before the click or action that opens the
    // dialog.
    WhenFileDialogOpens([path](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // The timer is started before accept(), because the question about replacing a file is
        // asked from within that call and holds it up until it is answered. If no message box is
        // open after 50 ms, the cast gives null and nothing is clicked.
        QTimer::singleShot(50, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
}

// Starts the program on a simulated sensor with File chosen, and fills a temporary folder with the
// odd files. The FIFO is left to the tests that need it, which also watch whether it gets opened.
class OddFiles : public ProgramTest {
protected:
    void SetUp() override
    {
        Start({sensor_.device()});
        p().proj_dir = dir_.path().toStdString();
        Click(p().main().RBTFile);
        ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.dat"));
        // Links give the devices names in the test's folder with the .dat extension, so they can
        // be picked like any parameter file.
        ASSERT_TRUE(QFile::link("/dev/zero", InDir("zero.dat")));
        ASSERT_TRUE(QFile::link("/dev/null", InDir("null.dat")));
        // A sparse file reports its full size but takes up hardly any disk space.
        MakeSparseFile(InDir("huge.dat"));
    }

    QString InDir(const QString& name) const { return dir_.filePath(name); }
    QString Status() { return p().main().TEXTStatus->text(); }

    SimulatedSensor sensor_;
    QTemporaryDir dir_;
};

// The refusal is only the reason, the part after the file's name, so that the tests can put their
// own path in front of it.
struct OddFile {
    const char* name;
    const char* refusal;
};
// The dialog opens a directory rather than choosing it, so it is picked
// only where a path is given.
const std::vector<OddFile> kThroughTheDialog{
    {"fifo.dat", "it is a FIFO (named pipe), not a regular file"},
    {"zero.dat", "it is a character device, not a regular file"},
    {"huge.dat", "it holds 100000000 bytes, more than the 65536 such a file may hold"},
};

TEST_F(OddFiles, GetFromFileRefusesThemWithoutBlockingAndKeepsTheSet)
{
    const WatchedFifo fifo(InDir("fifo.dat"));
    ASSERT_TRUE(fifo.made());
    auto& m = p().main();
    // A value to recognise: it is set on the panel and taken into params, so a load that changed
    // either of them would show below.
    m.NUMPower->setWord(321);
    GetPanelValues(p());
    const ParameterSet before = p().params;
    for (const OddFile& f : kThroughTheDialog) {
        SCOPED_TRACE(f.name);
        const QString file = InDir(QString::fromLatin1(f.name));
        // An answer serves one dialog only, so it is set up anew for each file.
        ChooseInNextDialog(file);
        Click(m.BTNGet);
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(Status(), "Cannot open parameter file \"" + file + "\": " + f.refusal);
        EXPECT_EQ(p().params, before);
        EXPECT_EQ(m.NUMPower->word(), 321);
    }
    // Opening a FIFO for reading waits until someone opens it for writing, so it has to be refused
    // before it is opened at all.
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
}

// Calls ReadFileSet with the path and no dialog, which is why the directory can be among the files
// here. The messages have to be the same as those of a GET.
TEST_F(OddFiles, TheComparisonsFileSideRefusesThemToo)
{
    const WatchedFifo fifo(InDir("fifo.dat"));
    ASSERT_TRUE(fifo.made());
    std::vector<OddFile> files = kThroughTheDialog;
    files.push_back({"folder.dat", "it is a directory, not a regular file"});
    for (const OddFile& f : files) {
        SCOPED_TRACE(f.name);
        const std::string file = InDir(QString::fromLatin1(f.name)).toStdString();
        const SourceRead read = ReadFileSet(file);
        EXPECT_FALSE(read.packet);
        EXPECT_EQ(read.message, "Cannot open parameter file \"" + file + "\": " + f.refusal);
    }
    EXPECT_FALSE(fifo.readerSeen()) << "the FIFO was opened for reading";
}

TEST_F(OddFiles, SavesReplaceNoDeviceNorDirectory)
{
    auto& m = p().main();
    // One way of saving: save carries it out, says is the whole status text expected, and file is
    // looked at afterwards to see that it is still what it was.
    struct Case {
        const char* what;
        QString file;
        std::function<void()> save;
        QString says;
    };
    const QString null = InDir("null.dat");  // a link to /dev/null, with the extension the dialogs add
    const QString nullCsv = InDir("null.csv");
    ASSERT_TRUE(QFile::link("/dev/null", nullCsv));
    // The directory row sets file_name and calls SendParaToFile itself, since the dialog would
    // enter the directory instead of returning it.
    const std::vector<Case> cases{
        {"SEND to File", null, [&m, null] { ChooseInNextDialog(null); Click(m.BTNSend); },
         "Cannot save parameter file \"" + null + "\": it is a character device, not a regular file"},
        {"SEND to File, a directory", InDir("folder.dat"),
         [this] { p().file_name = InDir("folder.dat").toStdString(); SendParaToFile(p()); },
         "Cannot save parameter file \"" + InDir("folder.dat") + "\": it is a directory, not a regular file"},
        {"strip chart CSV", nullCsv,
         [this, nullCsv] {
             ChooseInNextDialog(nullCsv);
             p().panel->findChild<QAction*>("actionExportStripCsv")->trigger();
         },
         "Cannot save strip chart to \"" + nullCsv + "\": it is a character device, not a regular file"},
        {"measurement log", nullCsv,
         [this, nullCsv] {
             ChooseInNextDialog(nullCsv);
             p().panel->findChild<QAction*>("actionRecord")->trigger();
         },
         "Cannot record measurements to \"" + nullCsv + "\": it is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.save();
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(Status(), c.says);
        // A save that followed the link and replaced its target would leave a regular file in the
        // device's place.
        EXPECT_TRUE(IsCharacterDevice("/dev/null"));
        // A save that renames a finished temporary file over the name would turn the link into a
        // regular file, even with the device untouched.
        EXPECT_TRUE(QFileInfo(c.file).isSymLink() || QFileInfo(c.file).isDir());
        EXPECT_TRUE(QDir(InDir("folder.dat")).isEmpty());
    }
    // Hidden also lists temporary files whose names begin with a dot, and System lists the links
    // to devices. Directories aren't asked for, so folder.dat is not among the names.
    const QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(names, (QStringList{"huge.dat", "null.csv", "null.dat", "zero.dat"})) << "no temporary file stays";
}

TEST_F(OddFiles, ARefusedFileIsQuotedWithItsControlCharactersMadeVisible)
{
    const QString file = InDir("esc.dat");
    {
        // The inner scope closes the file, so its content is written out before the program reads
        // it.
        QFile esc(file);
        ASSERT_TRUE(esc.open(QIODevice::WriteOnly));
        esc.write("  500\r\n\x1B]0;owned\x07\x1B[2J\r\n");
    }
    ChooseInNextDialog(file);
    Click(p().main().BTNGet);
    ASSERT_TRUE(SettleDialogs());
    // Each control character appears as the Unicode picture at 0x2400 plus its code: 0x1B becomes
    // U+241B and 0x07 becomes U+2407. The line end is not part of the quoted word.
    EXPECT_EQ(Status(), "Parameter file \"" + file + "\" refused: line 2 holds \"\u241B]0;owned\u2407\u241B[2J\", not a number");
}

}  // namespace
}  // namespace tarnov::testing
