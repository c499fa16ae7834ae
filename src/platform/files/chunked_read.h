// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file of any size read piece by piece (a recording of a whole
// day), so that no more than one piece is held at a time. The same checks
// as ReadRegularFile: only a regular file, opened without blocking.
#pragma once

#include <QByteArray>
#include <QString>

namespace tarnov {

class ChunkedFile {
public:
    ChunkedFile() = default;
    ChunkedFile(const ChunkedFile&) = delete;
    ChunkedFile& operator=(const ChunkedFile&) = delete;
    ~ChunkedFile();

    // False with the reason, e.g. "it is a directory, not a regular file".
    bool Open(const QString& path, QString& error);

    // The next piece of at most most bytes into bytes: empty at the end.
    // False with the reason.
    bool Read(qint64 most, QByteArray& bytes, QString& error);

    qint64 size() const { return size_; }  // when it was opened
    qint64 position() const { return position_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 position_ = 0;
};

}  // namespace tarnov
