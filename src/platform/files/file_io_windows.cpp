// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_io.h"

#include "platform/files/regular_file_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

namespace tarnov {
namespace {

// Win32 calls rather than QFile: Qt's errors lose the system's reason, and a
// save must replace the old file in one step even while another program
// holds it open, which only MoveFileExW does.

QString TooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("it holds %1 bytes, more than the %2 such a file may hold").arg(size).arg(limit);
}

// Writes from the file's current position until nothing is left; size 0 succeeds without a write.
// On failure the bytes already written stay in the file, so a caller has to drop the file or
// shorten it.
bool WriteAll(HANDLE file, const char* data, qint64 size, DWORD& error)
{
    constexpr qint64 kPiece = 1 << 30;  // WriteFile takes a DWORD
    while (size > 0) {
        DWORD written = 0;
        // Taking the smaller of the two keeps the cast within a DWORD: 2.5 GiB go out as 1, 1 and
        // 0.5 GiB. A short write is no failure, as the loop goes on with the rest.
        if (!::WriteFile(file, data, static_cast<DWORD>(qMin(size, kPiece)), &written, nullptr)) {
            error = ::GetLastError();
            return false;
        }
        if (written == 0) {
            error = ERROR_DISK_FULL;  // a write that takes nothing is a full disk in all but name
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Renaming over a symbolic link would replace the link itself, so a save goes to the file the link
// leads to. A link that does not resolve gives an empty canonical path, and then the link's own
// absolute path is used.
QString SaveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

// The temporary name beside a file, within the 255 UTF-16 units a name may hold.
QString TemporaryName(const QString& fileName)
{
    constexpr qsizetype kNameMax = 255;
    const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Two dots, eight hex digits and the tilde take 11 units, which leaves 244 for the start of
    // the file's own name; a longer name is cut there.
    const qsizetype room = kNameMax - (1 + 1 + random.size() + 1);
    return QLatin1Char('.') + fileName.left(room) + QLatin1Char('.') + random + QLatin1Char('~');
}

// A new file beside target. It shares delete access so that it can be
// renamed over target while a log keeps it open.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target) : target_(target) {}
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    ~TemporaryBeside() { Discard(); }

    // CREATE_NEW fails on a name already taken instead of opening that file, and that failure
    // alone is worth another random name. After any failure name_ is empty, so that Discard never
    // deletes a file this object did not make.
    bool Create(DWORD& error)
    {
        const QFileInfo info(target_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = Native(info.absoluteDir().filePath(TemporaryName(info.fileName())));
            file_ = ::CreateFileW(name_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file_ != INVALID_HANDLE_VALUE)
                return true;
            error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                name_.clear();
                return false;
            }
        }
        name_.clear();
        return false;
    }

    HANDLE file() const { return file_; }

    // Once the rename succeeds, name_ must be empty, or the destructor would go on to delete by
    // the temporary name. After a failure it stays set, so the temporary is removed.
    bool Install(DWORD& error)
    {
        if (!::MoveFileExW(name_.c_str(), Native(target_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = ::GetLastError();
            return false;
        }
        name_.clear();
        return true;
    }

    // Gives up ownership: the destructor no longer closes the handle, and the caller has to.
    HANDLE Release()
    {
        const HANDLE kept = file_;
        file_ = INVALID_HANDLE_VALUE;
        return kept;
    }

    // Forced to disk and closed before the rename, so that a full disk found
    // late still finds the old file in place.
    bool FlushAndClose(DWORD& error)
    {
        const bool flushed = ::FlushFileBuffers(file_);
        if (!flushed)
            error = ::GetLastError();
        // The handle is closed even when the flush failed, and the flush's reason is then kept,
        // being the earlier one.
        const bool closed = ::CloseHandle(Release());
        if (flushed && !closed)
            error = ::GetLastError();
        return flushed && closed;
    }

private:
    // Does nothing for a file that was both installed and released. The handle is closed first,
    // since Windows keeps a deleted file's name until its last handle is gone.
    void Discard()
    {
        if (file_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(Release());
        if (!name_.empty())
            ::DeleteFileW(name_.c_str());
        name_.clear();
    }

    QString target_;
    std::wstring name_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Reads to the end of the file, or to one byte past limit. That extra byte tells a file of exactly
// limit bytes from a longer one: with limit 10, a total of 10 is accepted and 11 refused. The
// buffer is sized by limit, not by the file, and bytes is set only on success.
bool ReadAtMost(HANDLE file, qint64 limit, QByteArray& bytes, QString& error)
{
    QByteArray text(static_cast<qsizetype>(limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (total <= limit) {
        DWORD got = 0;
        if (!::ReadFile(file, text.data() + total, static_cast<DWORD>(limit + 1 - total), &got, nullptr)) {
            error = LastReason();
            return false;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit) {
        error = TooLarge(total, limit);
        return false;
    }
    text.truncate(static_cast<qsizetype>(total));
    bytes = text;
    return true;
}

// Closed is a finished save, flushed and closed before the rename. Open is a log, whose handle
// lives on for appending and skips that flush.
enum class Kept { Closed, Open };

bool ReplaceWith(const QString& path, const QByteArray& bytes, Kept kept, HANDLE& file, QString& error)
{
    error = SaveRefusal(path);
    if (!error.isEmpty())
        return false;
    TemporaryBeside temporary(SaveTarget(path));
    DWORD reason = ERROR_SUCCESS;
    // The order matters: the old file is untouched until Install, the last step. The first step to
    // fail ends the chain with its code in reason, and the destructor of temporary then closes and
    // deletes what was made.
    if (!temporary.Create(reason) || !WriteAll(temporary.file(), bytes.constData(), bytes.size(), reason) ||
        (kept == Kept::Closed && !temporary.FlushAndClose(reason)) || !temporary.Install(reason)) {
        error = SystemReason(reason);
        return false;
    }
    // For Kept::Closed the handle is already gone, so file receives INVALID_HANDLE_VALUE; for
    // Kept::Open the caller now owns it.
    file = temporary.Release();
    return true;
}

}  // namespace

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& error)
{
    unsigned permissions = 0;
    return ReadRegularFile(path, limit, bytes, error, permissions);
}

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& error, unsigned& permissions)
{
    qint64 size = 0;
    const Handle file(OpenRegularForReading(path, error, size));
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    // Refused before a buffer is allocated. ReadAtMost counts again, as the file may grow after
    // its size was taken.
    if (size > limit) {
        error = TooLarge(size, limit);
        return false;
    }
    // A fixed value, not read from the file.
    permissions = 0600;
    return ReadAtMost(file.handle, limit, bytes, error);
}

QString SaveRefusal(const QString& path)
{
    const QString target = SaveTarget(path);
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    QString refusal = NotRegularByName(target, attributes);
    if (!refusal.isEmpty())
        return refusal;
    // A target that does not exist yet is no refusal, since a save may create it.
    if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return LastReason();
    const DWORD folder = ::GetFileAttributesW(Native(QFileInfo(target).absolutePath()).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES)
        return LastReason();
    if (!(folder & FILE_ATTRIBUTE_DIRECTORY))
        return SystemReason(ERROR_DIRECTORY);
    // Whether the folder takes files shows only when one is made there.
    return {};
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error)
{
    HANDLE closed = INVALID_HANDLE_VALUE;
    return ReplaceWith(path, bytes, Kept::Closed, closed, error);
}

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Start(const QString& path, const QByteArray& first, QString& error)
{
    // The earlier log is closed first, so a failed Start leaves no log open.
    Close();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!ReplaceWith(path, first, Kept::Open, file, error))
        return false;
    // The handle still stands just after the first bytes, which is where Append goes on. size_ has
    // to match that position.
    handle_ = reinterpret_cast<qintptr>(file);
    size_ = first.size();
    return true;
}

bool LogFile::Append(const QByteArray& bytes, QString& error)
{
    if (!isOpen()) {
        error = SystemReason(ERROR_INVALID_HANDLE);
        return false;
    }
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    DWORD reason = ERROR_SUCCESS;
    if (!WriteAll(file, bytes.constData(), bytes.size(), reason)) {
        // Shortening needs no space, so the file can always lose the piece.
        LARGE_INTEGER end {};
        // Part of the piece may have been written. Going back to size_ and cutting there leaves
        // the log ending with its last complete piece, and the next Append starts at that point.
        end.QuadPart = size_;
        ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
        error = SystemReason(reason);
        return false;
    }
    size_ += bytes.size();
    return true;
}

void LogFile::Close()
{
    if (isOpen())
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    // Resetting both makes a second Close harmless, as when the destructor follows an explicit
    // one.
    handle_ = kClosed;
    size_ = 0;
}

}  // namespace tarnov
