// SPDX-License-Identifier: GPL-3.0-or-later
// Files in and out for the GUI and the command line alike: only regular
// files are read or replaced, reads are bounded and never block, and a save
// either puts the whole new file in place or leaves the old one as it was.
// Every failure comes with the system's reason ("No space left on device"),
// never Qt's "Unknown error".
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnov {

// More than any parameter file holds (112 bytes, or a little more when
// edited by hand): a bigger file is something else and is not read on.
inline constexpr qint64 kParameterFileLimit = 64 * 1024;

// Reads the whole file at path. Refuses what is not a regular file (a FIFO,
// a device, a directory, a socket) without opening it, and, from the open
// descriptor before one byte is read, a file of more than limit bytes. It is
// opened without blocking, so a regular file that would block (/proc/kmsg)
// is refused too. False with the reason, e.g. "it is a directory, not a
// regular file".
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& error);

// The same, and the file's permission bits (07777) as the open descriptor has
// them. Windows files have access lists instead: there they are 0600.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& error, unsigned& permissions);

// Why path cannot be saved, or "" when a save may go ahead: something there
// that is not a regular file (a save would put a regular file in place of
// /dev/null), or a directory that is missing or takes no files. A full disk
// only shows when the file is written.
QString SaveRefusal(const QString& path);

// Replaces path with bytes as a whole: written beside it under a temporary
// name, forced to disk, then renamed over it. False with the reason; the old
// file is then untouched and no temporary file stays.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// A file written piece by piece as the data comes (a measurement log). It
// takes path's place only once its first piece is written, so a log that
// cannot start leaves the old file whole. Each piece goes straight to the
// system, so a crash of the program loses nothing written before.
class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // False with the reason (nothing replaced) when path cannot be written.
    bool Start(const QString& path, const QByteArray& first, QString& error);

    // Appends bytes. A piece the disk takes only in part is cut off again,
    // so the file ends after the last whole piece; false with the reason.
    // The file stays open either way, until Close().
    bool Append(const QByteArray& bytes, QString& error);

    void Close();
    bool isOpen() const { return handle_ != kClosed; }

private:
    // A descriptor on POSIX, a HANDLE on Windows; -1 is "none" for both.
    static constexpr qintptr kClosed = -1;
    qintptr handle_ = kClosed;
    qint64 size_ = 0;
};

}  // namespace tarnov
