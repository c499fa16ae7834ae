// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnov {

// Opens regular files and reads from them through POSIX calls, turning each failure into words for
// the user. A path is checked with stat, opened without blocking, then checked again through its
// descriptor, because the name may lead to another file by then. The caller owns the descriptor,
// passes it to ReadOnce until that returns 0, and closes it.
QString SystemReason(int error)
{
    if (error == 0)
        return QStringLiteral("the system gave no reason");
    return QString::fromLocal8Bit(std::strerror(error));
}

// Expects the whole st_mode, since the type bits choose the words; types not listed keep the
// general phrase.
QString NotRegular(unsigned mode)
{
    const char* what = "something other than a file";
    if (S_ISDIR(mode))
        what = "a directory";
    else if (S_ISFIFO(mode))
        what = "a FIFO (named pipe)";
    else if (S_ISCHR(mode))
        what = "a character device";
    else if (S_ISBLK(mode))
        what = "a block device";
    else if (S_ISSOCK(mode))
        what = "a socket";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what));
}

int OpenRegularForReading(const QString& path, QString& error, qint64& size, unsigned& permissions)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Looked at before it is opened: opening a serial device would change
    // its modem lines.
    if (::stat(name.constData(), &info) != 0) {
        error = SystemReason(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegular(info.st_mode);
        return -1;
    }
    // Should a FIFO or terminal have taken the file's place since stat, O_NONBLOCK keeps the open
    // from waiting and O_NOCTTY keeps the terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = SystemReason(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A mode that is still regular means that fstat itself failed, so errno has the reason.
        // The text is made before close, which may change errno.
        error = S_ISREG(info.st_mode) ? SystemReason(errno) : NotRegular(info.st_mode);
        ::close(fd);
        return -1;
    }
    size = info.st_size;
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    permissions = info.st_mode & 07777;
    return fd;
}

qint64 ReadOnce(int fd, char* into, qint64 most, QString& error)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, static_cast<size_t>(most));
        if (n >= 0)
            return n;
        // A signal came before any data was read, so the same read is tried again.
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            error = QStringLiteral("reading it would wait for more to come: it is not a file of stored data");
        else
            error = SystemReason(errno);
        return -1;
    }
}

}  // namespace tarnov
