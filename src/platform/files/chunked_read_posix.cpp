// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/chunked_read.h"

#include <unistd.h>

#include "platform/files/regular_file_posix.h"

namespace tarnov {

// Reads a file in pieces through the descriptor in handle_: Open closes the previous one first,
// Read moves position_ on by what it got, and destruction ends in Close.
ChunkedFile::~ChunkedFile()
{
    Close();
}

void ChunkedFile::Close()
{
    if (handle_ != kClosed)
        ::close(static_cast<int>(handle_));
    handle_ = kClosed;
}

bool ChunkedFile::Open(const QString& path, QString& error)
{
    Close();
    unsigned permissions = 0;
    const int fd = OpenRegularForReading(path, error, size_, permissions);
    // Each negative result becomes kClosed, the one value that Close and Read test for.
    handle_ = fd < 0 ? kClosed : fd;
    position_ = 0;
    return handle_ != kClosed;
}

bool ChunkedFile::Read(qint64 most, QByteArray& bytes, QString& error)
{
    bytes.resize(static_cast<qsizetype>(most));
    const qint64 n = handle_ == kClosed ? 0 : ReadOnce(static_cast<int>(handle_), bytes.data(), most, error);
    if (n < 0) {
        bytes.clear();
        return false;
    }
    bytes.truncate(static_cast<qsizetype>(n));
    position_ += n;
    return true;
}

}  // namespace tarnov
