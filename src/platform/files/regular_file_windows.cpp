// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/regular_file_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tarnov {
namespace {

// Decides on Windows whether a path may be opened as a regular file, and words the system's
// errors. The name is checked first for devices and directories, without opening anything; after
// the open, the handle's type is checked as well. An empty text from either check means no
// objection. The opened handle passes to the caller, who has to close it.
QString NotRegular(const char* what)
{
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what));
}

// CON, NUL, COM1 … and \\.\COM10 name devices wherever they stand: opening
// one would take a serial port or wait on the console.
bool IsDeviceName(const QString& path)
{
    // With the separators made native, //./COM10 is caught by the prefix as well.
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")))
        return true;
    // Windows ignores case and extension here, so "nul.tar.gz" is compared as "NUL" and "con .txt"
    // as "CON".
    const QString stem = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList kReserved = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                          QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (kReserved.contains(stem))
        return true;
    // Matches COM1 to COM9 and LPT1 to LPT9. A plain COM10 has five characters and passes; as a
    // device it needs the prefix tested above.
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3).isDigit() && stem.at(3) != QLatin1Char('0');
}

}  // namespace

QString SystemReason(DWORD error)
{
    if (error == ERROR_SUCCESS)
        return QStringLiteral("the system gave no reason");
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts are ignored because no arguments are given for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Copied before the buffer is freed. The trim removes the line break that ends system
    // messages, so that the full stop is last and can be dropped.
    QString reason = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                                : QStringLiteral("system error %1").arg(error);
    ::LocalFree(text);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);  // one sentence inside ours
    return reason;
}

// Call it straight after the call that failed, as a later system call may replace the code.
QString LastReason()
{
    return SystemReason(::GetLastError());
}

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Devices by name, directories by their attributes.
QString NotRegularByName(const QString& path, DWORD& attributes)
{
    // Returns before attributes is written, so the caller's initial value stays.
    if (IsDeviceName(path))
        return NotRegular("a device");
    attributes = ::GetFileAttributesW(Native(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return NotRegular("a directory");
    return {};
}

// As GetFileType sees it.
QString NotRegularByHandle(HANDLE file)
{
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
        return {};
    case FILE_TYPE_PIPE:
        return NotRegular("a pipe");
    case FILE_TYPE_CHAR:
        return NotRegular("a character device");
    default:
        return NotRegular("something other than a file");
    }
}

HANDLE OpenRegularForReading(const QString& path, QString& error, qint64& size)
{
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    error = NotRegularByName(path, attributes);
    if (!error.isEmpty())
        return INVALID_HANDLE_VALUE;
    // A missing file is an error here, whereas SaveRefusal accepts one.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = LastReason();
        return INVALID_HANDLE_VALUE;
    }
    // Sharing all three kinds of access lets a file be read while a log still writes to it, and
    // does not stop others from renaming or deleting it.
    Handle file(::CreateFileW(Native(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) {
        error = LastReason();
        return INVALID_HANDLE_VALUE;
    }
    error = NotRegularByHandle(file.handle);
    if (!error.isEmpty())
        return INVALID_HANDLE_VALUE;
    LARGE_INTEGER length {};
    if (!::GetFileSizeEx(file.handle, &length)) {
        error = LastReason();
        return INVALID_HANDLE_VALUE;
    }
    size = length.QuadPart;
    // The early returns above let the Handle close the file; on success it must be released first,
    // or the caller would get a closed handle.
    return file.Release();
}

}  // namespace tarnov
