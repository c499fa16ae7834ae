// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_io.h"

#include "platform/files/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnov {
namespace {

// POSIX calls rather than QFile: Qt cannot open without blocking, and its
// buffered writes lose errno on the way ("Unknown error").

QString TooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("it holds %1 bytes, more than the %2 such a file may hold").arg(size).arg(limit);
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// A symbolic link is followed, so that saving through it replaces the file it
// names and leaves the link.
QString SaveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

bool WriteAll(int fd, const char* data, qint64 size, int& error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;  // a write that takes nothing is a full disk in all but name
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Before the rename: a file system that allocates late (ext4, NFS) reports a
// full disk only here, and the old file must still be in place then. One
// that cannot sync at all (EINVAL) has nothing to report.
bool Sync(int fd, int& error)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return true;
    error = errno;
    return false;
}

// The temporary name for a file: hidden, with a random part and a tilde, so
// that nobody takes it for the real one; the file's own name in it is cut so
// that the whole stays within what a name may hold (255 bytes), and any name
// that can be saved has a temporary name.
QString TemporaryName(const QString& fileName)
{
    constexpr qsizetype kNameMax = 255;
    const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const qsizetype room = kNameMax - (1 + 1 + random.size() + 1);  // ".", ".", random, "~"
    QString kept = fileName;
    while (QFile::encodeName(kept).size() > room)
        kept.chop(1);
    return QLatin1Char('.') + kept + QLatin1Char('.') + random + QLatin1Char('~');
}

// A new file beside target, under TemporaryName, with the old file's
// permissions (or the umask's for a new file).
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target) : target_(target) {}
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    ~TemporaryBeside() { Discard(); }

    bool Create(int& error)
    {
        const QFileInfo info(target_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = Native(info.absoluteDir().filePath(TemporaryName(info.fileName())));
            fd_ = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0)
                break;
            if (errno != EEXIST) {
                error = errno;
                return false;
            }
        }
        if (fd_ < 0) {
            error = EEXIST;
            return false;
        }
        struct stat old {};
        if (::stat(Native(target_).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
            ::fchmod(fd_, old.st_mode & 07777);
            [[maybe_unused]] const int ignored = ::fchown(fd_, old.st_uid, old.st_gid);  // only root may
        }
        return true;
    }

    int fd() const { return fd_; }

    // Renames the file over target; it then is the target, and its
    // descriptor (if kept) writes there.
    bool Install(int& error)
    {
        // Something put in target's place since the check is not replaced either.
        struct stat now {};
        if (::lstat(Native(target_).constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
            error = EEXIST;
            return false;
        }
        if (::rename(name_.constData(), Native(target_).constData()) != 0) {
            error = errno;
            return false;
        }
        name_.clear();
        return true;
    }

    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    bool Close(int& error)
    {
        const int result = ::close(Release());
        if (result != 0 && errno != EINTR) {
            error = errno;
            return false;
        }
        return true;
    }

private:
    void Discard()
    {
        if (fd_ >= 0)
            ::close(Release());
        if (!name_.isEmpty())
            ::unlink(name_.constData());
        name_.clear();
    }

    QString target_;
    QByteArray name_;
    int fd_ = -1;
};

// Why the last step failed: the reason for a target that changed under us
// says so, not "File exists".
QString InstallReason(const QString& target, int error)
{
    struct stat now {};
    if (::lstat(Native(target).constData(), &now) == 0 && !S_ISREG(now.st_mode))
        return NotRegular(now.st_mode);
    return SystemReason(error);
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    const int fd;
};

// Up to limit bytes from fd, which never waits: a file that has nothing to
// give yet (EAGAIN) is refused, and one that grew past limit since it was
// looked at too.
bool ReadAtMost(int fd, qint64 limit, QByteArray& bytes, QString& error)
{
    QByteArray text(static_cast<qsizetype>(limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (total <= limit) {
        const qint64 n = ReadOnce(fd, text.data() + total, limit + 1 - total, error);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += n;
    }
    if (total > limit) {
        error = TooLarge(total, limit);
        return false;
    }
    text.truncate(static_cast<qsizetype>(total));
    bytes = text;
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
    const Descriptor file(OpenRegularForReading(path, error, size, permissions));
    if (file.fd < 0)
        return false;
    if (size > limit) {
        error = TooLarge(size, limit);
        return false;
    }
    return ReadAtMost(file.fd, limit, bytes, error);
}

QString SaveRefusal(const QString& path)
{
    const QString target = SaveTarget(path);
    struct stat info {};
    if (::stat(Native(target).constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return NotRegular(info.st_mode);
    } else if (errno != ENOENT) {
        return SystemReason(errno);
    }
    const QByteArray directory = Native(QFileInfo(target).absolutePath());
    if (::stat(directory.constData(), &info) != 0)
        return SystemReason(errno);
    if (!S_ISDIR(info.st_mode))
        return SystemReason(ENOTDIR);
    // access() also says EROFS for a read-only file system, even to root.
    if (::access(directory.constData(), W_OK) != 0)
        return SystemReason(errno);
    return {};
}

namespace {

// Puts a new file holding bytes in path's place: written beside it, then
// renamed over it. A whole file is forced to disk and closed before the
// rename, so that a full disk found late still finds the old file in place;
// a log's file stays open for more, its descriptor in fd.
enum class Kept { Closed, Open };

bool ReplaceWith(const QString& path, const QByteArray& bytes, Kept kept, int& fd, QString& error)
{
    error = SaveRefusal(path);
    if (!error.isEmpty())
        return false;
    const QString target = SaveTarget(path);
    TemporaryBeside file(target);
    int reason = 0;
    if (!file.Create(reason) || !WriteAll(file.fd(), bytes.constData(), bytes.size(), reason) ||
        (kept == Kept::Closed && (!Sync(file.fd(), reason) || !file.Close(reason)))) {
        error = SystemReason(reason);
        return false;
    }
    if (!file.Install(reason)) {
        error = InstallReason(target, reason);
        return false;
    }
    fd = file.Release();
    return true;
}

}  // namespace

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error)
{
    int closed = -1;
    return ReplaceWith(path, bytes, Kept::Closed, closed, error);
}

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Start(const QString& path, const QByteArray& first, QString& error)
{
    Close();
    if (!ReplaceWith(path, first, Kept::Open, fd_, error))
        return false;
    size_ = first.size();
    return true;
}

bool LogFile::Append(const QByteArray& bytes, QString& error)
{
    if (fd_ < 0) {
        error = SystemReason(EBADF);
        return false;
    }
    int reason = 0;
    if (!WriteAll(fd_, bytes.constData(), bytes.size(), reason)) {
        // Shortening needs no space, so the file can always lose the piece.
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, size_);
        ::lseek(fd_, size_, SEEK_SET);
        error = SystemReason(reason);
        return false;
    }
    size_ += bytes.size();
    return true;
}

void LogFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

}  // namespace tarnov
