// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_files.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace tarnov::cli {
namespace {

// Carries bytes and error texts between the commands' std::string and the Qt types of the file
// functions. Output for "-" branches off to stdout, flushed at every call; other paths go to
// tarnov's whole-file functions or, piece by piece, to a LogFile. Error texts are set only on
// failure.
QString Path(const std::string& path)
{
    return QString::fromStdString(path);
}

// Also for a pipe or a terminal: a closed pipe or /dev/full fails here.
bool WriteStandardOutput(const std::string& text, std::string& error)
{
    // Cleared so that a non-zero value afterwards comes from this write and not from an earlier
    // call.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return true;
    error = errno != 0 ? std::strerror(errno) : "standard output takes nothing more";
    // The stream's error mark would otherwise stay set after this failure has been reported.
    std::clearerr(stdout);
    return false;
}

}  // namespace

bool IsStandardOutput(const std::string& path)
{
    return path == "-";
}

void MakeStandardOutputBinary()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    QByteArray read;
    QString reason;
    if (!ReadRegularFile(Path(path), kParameterFileLimit, read, reason)) {
        error = reason.toStdString();
        return false;
    }
    bytes = read.toStdString();
    return true;
}

std::string SaveRefusal(const std::string& path)
{
    // The qualification is needed: inside cli the plain name finds only this function, which takes
    // no QString.
    return IsStandardOutput(path) ? std::string() : tarnov::SaveRefusal(Path(path)).toStdString();
}

bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    if (IsStandardOutput(path))
        return WriteStandardOutput(bytes, error);
    QString reason;
    if (tarnov::SaveWholeFile(Path(path), QByteArray::fromStdString(bytes), reason))
        return true;
    error = reason.toStdString();
    return false;
}

bool StreamOutput::Write(const std::string& text, std::string& error)
{
    if (path_.empty() || IsStandardOutput(path_))
        return WriteStandardOutput(text, error);
    QString reason;
    const QByteArray bytes = QByteArray::fromStdString(text);
    // Start is tried until the file is open; from then on each piece is appended.
    if (file_.isOpen() ? file_.Append(bytes, reason) : file_.Start(Path(path_), bytes, reason))
        return true;
    error = reason.toStdString();
    return false;
}

}  // namespace tarnov::cli
