// SPDX-License-Identifier: GPL-3.0-or-later
// Saves and reads on Windows: each save either puts the whole new file in
// place or leaves the old bytes, with the system's reason. A full folder and
// a read-only one come from outside (scripts/windows-test.sh mounts them and
// names them in TARNOV_FULL_FOLDER and TARNOV_READONLY_FOLDER, each holding
// old.txt).
#include "platform/files/chunked_read.h"
#include "platform/files/file_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <windows.h>

namespace tarnov {
namespace {

const QByteArray kOld = "old bytes\r\n";
const QByteArray kNew = "new bytes, more of them\r\n";

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Only the files a test made itself: no temporary file may stay behind.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

std::string Reason(DWORD error)
{
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = QString::fromWCharArray(text).trimmed();
    ::LocalFree(text);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason.toStdString();
}

QString FolderFromOutside(const char* variable)
{
    const QString folder = qEnvironmentVariable(variable);
    return folder.isEmpty() ? QString() : QStringLiteral("Z:") + folder;
}

struct HeldOpen {
    const char* name;
    DWORD share;
};

class WindowsSave : public ::testing::TestWithParam<HeldOpen> {};

// Another program reading the file (an editor, a virus scanner), with or
// without delete sharing. Whether the system lets a file that is open be
// replaced is its own affair; when it does not, the old file must be whole
// and the reason given.
TEST_P(WindowsSave, OverAFileHeldOpenByAnotherHandleIsWholeOrUntouched)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.tnv"));
    Write(path, kOld);
    const HANDLE other = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                       GetParam().share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    QString error;
    const bool saved = SaveWholeFile(path, kNew, error);
    ::CloseHandle(other);
    if (saved) {
        EXPECT_EQ(Contents(path), kNew);
    } else {
        EXPECT_EQ(Contents(path), kOld);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QLatin1String("Unknown error"))) << error.toStdString();
    }
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("held.tnv")});
}

INSTANTIATE_TEST_SUITE_P(Sharing, WindowsSave,
                         ::testing::Values(HeldOpen{"SharesDelete", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
                                           HeldOpen{"SharesReadOnly", FILE_SHARE_READ}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsSave, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("params.tnv"));
    Write(path, kOld);
    QString error;
    ASSERT_TRUE(SaveWholeFile(path, kNew, error)) << error.toStdString();
    EXPECT_EQ(Contents(path), kNew);
    ASSERT_TRUE(SaveWholeFile(path, kOld, error)) << error.toStdString();  // and again over the new one
    EXPECT_EQ(Contents(path), kOld);
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("params.tnv")});
}

TEST(WindowsSave, NamesOutsideAsciiAreSavedAndReadUnderTheirOwnName)
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Prüfstand Ω"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("Meßkopf-測定-ΔT.tnv");
    const QString path = QDir(folder).filePath(name);
    Write(path, kOld);
    QString error;
    ASSERT_TRUE(SaveWholeFile(path, kNew, error)) << error.toStdString();
    EXPECT_EQ(Names(folder), QStringList{name});
    QByteArray read;
    ASSERT_TRUE(ReadRegularFile(path, kParameterFileLimit, read, error)) << error.toStdString();
    EXPECT_EQ(read, kNew);
}

TEST(WindowsSave, IntoAMissingFolderGivesTheSystemsReason)
{
    const QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(SaveWholeFile(dir.filePath(QStringLiteral("gone/params.tnv")), kNew, error));
    EXPECT_EQ(error.toStdString(), Reason(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(Names(dir.path()).isEmpty());
}

TEST(WindowsSave, IntoAFullFolderLeavesTheOldBytesWithTheSystemsReason)
{
    const QString folder = FolderFromOutside("TARNOV_FULL_FOLDER");
    ASSERT_FALSE(folder.isEmpty()) << "TARNOV_FULL_FOLDER names no small file system";
    const QString path = QDir(folder).filePath(QStringLiteral("old.txt"));
    const QByteArray old = Contents(path);
    QString error;
    EXPECT_FALSE(SaveWholeFile(path, QByteArray(256 * 1024, 'x'), error));
    EXPECT_EQ(error.toStdString(), Reason(ERROR_DISK_FULL));
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(Names(folder), QStringList{QStringLiteral("old.txt")});
}

TEST(WindowsSave, IntoAReadOnlyFolderLeavesTheOldBytesWithTheSystemsReason)
{
    const QString folder = FolderFromOutside("TARNOV_READONLY_FOLDER");
    ASSERT_FALSE(folder.isEmpty()) << "TARNOV_READONLY_FOLDER names no read-only folder";
    const QString path = QDir(folder).filePath(QStringLiteral("old.txt"));
    const QByteArray old = Contents(path);
    QString error;
    EXPECT_FALSE(SaveWholeFile(path, kNew, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QLatin1String("Unknown error"))) << error.toStdString();
    EXPECT_EQ(Contents(path), old);
}

// A recording: its file is renamed into place while it stays open for the
// lines to come, and others may read it meanwhile.
TEST(WindowsLog, StartsOverAnOldFileAndAppendsWhileOthersRead)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    Write(path, kOld);
    LogFile log;
    QString error;
    ASSERT_TRUE(log.Start(path, "header\r\n", error)) << error.toStdString();
    ASSERT_TRUE(log.Append("1;2\r\n", error)) << error.toStdString();
    QByteArray read;
    ASSERT_TRUE(ReadRegularFile(path, kParameterFileLimit, read, error)) << error.toStdString();
    EXPECT_EQ(read, "header\r\n1;2\r\n");
    log.Close();
    EXPECT_FALSE(log.Append("3;4\r\n", error));
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("recording.csv")});
}

TEST(WindowsRead, RefusesDevicesFoldersAndFilesOverTheLimit)
{
    const QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.tnv"));
    Write(big, QByteArray(kParameterFileLimit + 1, 'x'));
    struct Case {
        QString path;
        const char* reason;
    };
    for (const Case& c : {Case{QStringLiteral("NUL"), "it is a device, not a regular file"},
                          Case{QStringLiteral("\\\\.\\COM10"), "it is a device, not a regular file"},
                          Case{dir.filePath(QStringLiteral("com3.txt")), "it is a device, not a regular file"},
                          Case{dir.path(), "it is a directory, not a regular file"},
                          Case{big, "it holds 65537 bytes, more than the 65536 such a file may hold"}}) {
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(ReadRegularFile(c.path, kParameterFileLimit, bytes, error)) << c.path.toStdString();
        EXPECT_EQ(error.toStdString(), c.reason) << c.path.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
}

// A recording read back in pieces, as the replay reads a day's file: every
// byte once, in order, under a name outside ASCII, held open by its writer;
// what is no file is refused as the whole reads refuse it.
TEST(WindowsRead, InPiecesEveryByteOnceAndOnlyFromAFile)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schicht-Mü.csv"));
    QByteArray written;
    for (int line = 0; line < 5000; ++line)
        written += QByteArray::number(line) + ";0.038\r\n";
    LogFile writer;
    QString error;
    ASSERT_TRUE(writer.Start(path, written, error)) << error.toStdString();

    ChunkedFile file;
    ASSERT_TRUE(file.Open(path, error)) << error.toStdString();
    EXPECT_EQ(file.size(), written.size());
    QByteArray read;
    for (QByteArray piece; file.Read(1000, piece, error) && !piece.isEmpty();) {
        EXPECT_LE(piece.size(), 1000);
        read += piece;
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read, written);
    EXPECT_EQ(file.position(), written.size());

    for (const QString& notAFile : {QStringLiteral("NUL"), QStringLiteral("\\\\.\\COM10"), dir.path()}) {
        ChunkedFile refused;
        EXPECT_FALSE(refused.Open(notAFile, error)) << notAFile.toStdString();
        EXPECT_TRUE(error.endsWith(QLatin1String("not a regular file"))) << error.toStdString();
    }
}

}  // namespace
}  // namespace tarnov
