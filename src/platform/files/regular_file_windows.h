// SPDX-License-Identifier: GPL-3.0-or-later
// What every read and save of this folder shares on Windows: the system's
// reasons in words, names as the system has them, a regular file looked at
// by name and by handle, and one opened for reading. For file_io and
// chunked_read only.
#pragma once

#include <QString>

#include <string>

#include <windows.h>

namespace tarnov {

QString SystemReason(DWORD error);
QString LastReason();  // GetLastError's, in words

// UTF-16 with backslashes: every name, also outside ASCII, as the system has it.
std::wstring Native(const QString& path);

// What is at path, looked at by name alone: "" for a regular file or none
// (attributes then says which).
QString NotRegularByName(const QString& path, DWORD& attributes);

// What the open handle is: "" for a file on disk; a pipe or a device is refused.
QString NotRegularByHandle(HANDLE file);

// A handle closed when it goes out of scope, unless released.
struct Handle {
    explicit Handle(HANDLE opened) : handle(opened) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
    HANDLE Release()
    {
        const HANDLE kept = handle;
        handle = INVALID_HANDLE_VALUE;
        return kept;
    }
    HANDLE handle;
};

// path opened for reading when it is a regular file (a device name or a pipe
// is never opened); its size. INVALID_HANDLE_VALUE with the reason.
HANDLE OpenRegularForReading(const QString& path, QString& error, qint64& size);

}  // namespace tarnov
