// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_settings.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>

#include "platform/files/file_io.h"
#include "platform/io/lasting_port_name.h"

namespace tarnov {
namespace {

// Far more than a CA file holds: a system's whole bundle of CAs is a few
// hundred KiB.
constexpr qint64 kLargestCaFile = 4 * 1024 * 1024;

// The library reads the CA file by its path, as it is at each connection;
// reading it first refuses, before any try, what would block it or fill
// the memory.
std::string CaFileRefusal(const std::string& path)
{
    QByteArray bytes;
    QString reason;
    if (path.empty() || ReadRegularFile(QString::fromStdString(path), kLargestCaFile, bytes, reason))
        return {};
    return reason.toStdString();
}

}  // namespace

std::string DefaultSensorIdOfPort(const std::string& portPath)
{
    return DefaultSensorId(QSysInfo::machineHostName().toStdString(), platform::LastingPortName(portPath));
}

std::optional<PublisherConfig> ResolvePublishSettings(const PublishSettings& settings, const std::string& portPath,
                                                      std::string& error)
{
    PublisherConfig config;
    std::string why;
    const auto address = ParseMqttUrl(settings.url, why);
    if (!address) {
        // A URL holding a password is not repeated, not even to refuse it.
        const bool secret = settings.url.find('@') != std::string::npos;
        error = "The broker URL " + (secret ? std::string() : "\"" + settings.url + "\" ") + "cannot be used: " + why +
                ".";
        return std::nullopt;
    }
    config.address = *address;
    config.sensorId = settings.sensorId.empty()
                          ? DefaultSensorIdOfPort(portPath)
                          : settings.sensorId;
    if (const std::string refusal = SensorIdRefusal(config.sensorId); !refusal.empty()) {
        error = "The sensor id cannot be used: " + refusal + ".";
        return std::nullopt;
    }
    std::string warning;
    const auto credentials = LoadCredentials(settings.credentialsFile, why, warning);
    if (!credentials) {
        error = "The credentials cannot be used: " + why + ".";
        return std::nullopt;
    }
    config.credentials = *credentials;
    if (!warning.empty())
        config.warnings.push_back(warning);
    if (!settings.caFile.empty() && !address->tls) {
        error = "A CA file is for a broker reached over TLS: the URL must start with mqtts://.";
        return std::nullopt;
    }
    if (const std::string refusal = CaFileRefusal(settings.caFile); !refusal.empty()) {
        error = "The CA file \"" + settings.caFile + "\" cannot be read: " + refusal + ".";
        return std::nullopt;
    }
    if (settings.queueBound == 0) {
        error = "The queue must hold at least one message.";
        return std::nullopt;
    }
    config.caFile = settings.caFile;
    config.queueBound = settings.queueBound;
    return config;
}

}  // namespace tarnov
