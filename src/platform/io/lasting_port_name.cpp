// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/lasting_port_name.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace tarnov::platform {
namespace {

// Tries one source of a name after another and returns at the first that gives one. Both helpers
// answer an empty string when nothing matches, which sends LastingPortName on to its next source.
std::string SerialNumberOf(const QString& device)
{
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == device)
            return info.serialNumber().toStdString();
    return {};
}

std::string ByIdLinkTo(const QString& device)
{
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // Links to device nodes do not count as regular files, so they are listed only because of
    // QDir::System.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (link.isSymLink() && link.canonicalFilePath() == device)
            return link.fileName().toStdString();
    return {};
}

}  // namespace

std::string LastingPortName(const std::string& path)
{
    if (path.find("://") != std::string::npos)
        return path;
    const QFileInfo file(QString::fromStdString(path));
    if (file.isSymLink())
        return file.fileName().toStdString();
    // The helpers compare whole paths, hence the canonical form; for a missing file that would be
    // empty, so its path is kept as given.
    const QString device = file.exists() ? file.canonicalFilePath() : file.filePath();
    if (std::string serial = SerialNumberOf(device); !serial.empty())
        return serial;
    if (std::string link = ByIdLinkTo(device); !link.empty())
        return link;
    if (device.startsWith(QStringLiteral("/dev/pts/")))
        return "pty";
    return path;
}

}  // namespace tarnov::platform
