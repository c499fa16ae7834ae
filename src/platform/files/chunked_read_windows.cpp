// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/chunked_read.h"

#include "platform/files/regular_file_windows.h"

namespace tarnov {

// Reads a file in pieces through a Windows HANDLE kept as an integer in handle_, which Open sets,
// Read uses and Close resets to kClosed.
ChunkedFile::~ChunkedFile()
{
    Close();
}

void ChunkedFile::Close()
{
    if (handle_ != kClosed)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kClosed;
}

bool ChunkedFile::Open(const QString& path, QString& error)
{
    Close();
    const HANDLE file = OpenRegularForReading(path, error, size_);
    handle_ = file == INVALID_HANDLE_VALUE ? kClosed : reinterpret_cast<qintptr>(file);
    position_ = 0;
    return handle_ != kClosed;
}

bool ChunkedFile::Read(qint64 most, QByteArray& bytes, QString& error)
{
    constexpr qint64 kMostAtOnce = 1 << 30;  // ReadFile takes a DWORD
    // A request above 1 GiB gets a shorter piece, so only an empty one marks the end.
    bytes.resize(static_cast<qsizetype>(qMin(most, kMostAtOnce)));
    DWORD got = 0;
    // With no file open got stays 0, and the call succeeds with an empty piece.
    if (handle_ != kClosed &&
        !::ReadFile(reinterpret_cast<HANDLE>(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
        error = LastReason();
        bytes.clear();
        return false;
    }
    bytes.truncate(static_cast<qsizetype>(got));
    position_ += got;
    return true;
}

}  // namespace tarnov
