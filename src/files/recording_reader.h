// SPDX-License-Identifier: GPL-3.0-or-later
// A recording read from its file piece by piece, so that a day of it is
// read with the memory of one piece, and a caller can read a piece, show
// how far it has come, and let other work run in between.
#pragma once

#include <QByteArray>
#include <QString>

#include "files/recording_csv.h"
#include "platform/files/chunked_read.h"

namespace tarnov {

class RecordingReader {
public:
    // Small enough that a piece takes a few milliseconds, so a GUI that reads
    // one between two events stays responsive.
    static constexpr qint64 kPiece = 64 * 1024;

    // False with the reason when path is no regular file or cannot be read.
    bool Open(const QString& path, QString& error);

    // Reads the next piece and hands on the rows it completes; at the end
    // of the file done() holds. False with the reason, the file's own
    // ("line 7: 3 fields, the header has 11") or the system's.
    bool ReadPiece(const RecordingParser::RowTaken& taken, QString& error);

    bool done() const { return done_; }
    qint64 size() const { return file_.size(); }
    qint64 position() const { return file_.position(); }
    const RecordingParser& parser() const { return parser_; }

private:
    ChunkedFile file_;
    RecordingParser parser_;
    QByteArray piece_;
    bool done_ = false;
};

}  // namespace tarnov
