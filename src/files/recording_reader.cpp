// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recording_reader.h"

namespace tarnov {

// Feeds a file to the parser piece by piece; an empty piece means the end and calls Finish. Open
// resets the parser, so one reader can serve several files in turn.
bool RecordingReader::Open(const QString& path, QString& error)
{
    parser_ = RecordingParser();
    done_ = false;
    return file_.Open(path, error);
}

bool RecordingReader::ReadPiece(const RecordingParser::RowTaken& taken, QString& error)
{
    // A failed read leaves done_ false, so callers must stop on the false return as well.
    if (!file_.Read(kPiece, piece_, error))
        return false;
    const bool read = piece_.isEmpty() ? parser_.Finish()
                                       : parser_.Feed(std::string_view(piece_.constData(), piece_.size()), taken);
    done_ = piece_.isEmpty() || !read;
    if (!read)
        error = QString::fromStdString(parser_.error());
    return read;
}

}  // namespace tarnov
