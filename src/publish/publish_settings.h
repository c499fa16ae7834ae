// SPDX-License-Identifier: GPL-3.0-or-later
// What the user says about publishing (tarnovctl's options, the GUI's
// dialog) and what a publisher is made from once it has been checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "publish/mqtt_address.h"
#include "publish/mqtt_credentials.h"

namespace tarnov {

inline constexpr std::size_t kDefaultQueueBound = 100000;

struct PublishSettings {
    std::string url;              // mqtt://host:port/prefix or mqtts://…
    std::string sensorId;         // empty: DefaultSensorId of this computer and the port
    std::string credentialsFile;  // empty: TARNOV_MQTT_USERNAME and TARNOV_MQTT_PASSWORD, when set
    std::string caFile;           // mqtts: the CA certificates to trust; empty: the system's
    std::size_t queueBound = kDefaultQueueBound;  // messages kept while the broker is away

    friend bool operator==(const PublishSettings&, const PublishSettings&) = default;
};

struct PublisherConfig {
    MqttAddress address;
    std::string sensorId;
    MqttCredentials credentials;
    std::string caFile;
    std::size_t queueBound = kDefaultQueueBound;
    std::vector<std::string> warnings;  // settings used as they are, but worth a word (a credentials file open to others)
};

// The sensor id for the port at portPath when none is given: this
// computer's name and the port's lasting name, the same on every run.
std::string DefaultSensorIdOfPort(const std::string& portPath);

// settings checked and completed for the sensor on portPath: the URL
// parsed, the sensor id given or made, the credentials read, the CA file
// looked at (read as every file is, before the library reads it). nullopt
// with the reason in error.
std::optional<PublisherConfig> ResolvePublishSettings(const PublishSettings& settings, const std::string& portPath,
                                                      std::string& error);

}  // namespace tarnov
