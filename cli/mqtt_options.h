// SPDX-License-Identifier: GPL-3.0-or-later
// The options that reach an MQTT broker, shared by `measure` (publishing)
// and `watch` (subscribing). A password never goes on the command line.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "publish/publish_settings.h"

namespace tarnov::cli {

// --mqtt URL, --mqtt-credentials FILE, --mqtt-ca FILE; with publishing also
// --sensor-id ID and --mqtt-queue N.
std::vector<OptionSpec> MqttOptions(bool publishing, bool required);
std::string MqttHelp(bool publishing);

PublishSettings PublishSettingsOf(const Arguments& args);

// How long the broker gets at the end for what is queued: --mqtt-patience.
inline constexpr std::chrono::seconds kDefaultBrokerPatience{10};
std::chrono::milliseconds BrokerPatienceOf(const Arguments& args);

// A text from the broker or a topic, on one line of standard error after "mqtt: ".
void PrintMqttEvent(const std::string& utf8);

}  // namespace tarnov::cli
