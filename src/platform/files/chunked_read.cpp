// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/chunked_read.h"

#include <unistd.h>

#include "platform/files/regular_file.h"

namespace tarnov {

// Reads a file in pieces through one descriptor, which Open replaces, Read draws on and the
// destructor closes.
ChunkedFile::~ChunkedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ChunkedFile::Open(const QString& path, QString& error)
{
    if (fd_ >= 0)
        ::close(fd_);
    unsigned permissions = 0;
    fd_ = OpenRegularForReading(path, error, size_, permissions);
    position_ = 0;
    return fd_ >= 0;
}

bool ChunkedFile::Read(qint64 most, QByteArray& bytes, QString& error)
{
    bytes.resize(static_cast<qsizetype>(most));
    // With no file open this is the same as the end: an empty piece and true.
    const qint64 n = fd_ < 0 ? 0 : ReadOnce(fd_, bytes.data(), most, error);
    if (n < 0) {
        bytes.clear();
        return false;
    }
    bytes.truncate(static_cast<qsizetype>(n));
    // Counts the bytes received, not those asked for.
    position_ += n;
    return true;
}

}  // namespace tarnov
