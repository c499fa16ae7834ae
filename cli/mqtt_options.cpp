// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/mqtt_options.h"

#include <charconv>

#include "cli/output.h"

namespace tarnov::cli {

// Describes the broker options to the argument parser, writes their help, and turns parsed
// arguments into settings. The publishing flag picks the longer set in both MqttOptions and
// MqttHelp, so a command has to pass the same value to both. The functions that read numbers rely
// on the parser having checked their form, so they are meant to run on arguments that were
// accepted.
std::vector<OptionSpec> MqttOptions(bool publishing, bool required)
{
    std::vector<OptionSpec> options = {ValueOption("mqtt", "URL", required), ValueOption("mqtt-credentials", "FILE"),
                                       ValueOption("mqtt-ca", "FILE")};
    if (publishing) {
        OptionSpec queue = ValueOption("mqtt-queue", "N");
        // Marks the value as a count, so that its form is checked while the arguments are parsed
        // and PublishSettingsOf can convert it directly.
        queue.count = true;
        OptionSpec patience = ValueOption("mqtt-patience", "S");
        patience.seconds = true;
        options.push_back(ValueOption("sensor-id", "ID"));
        options.push_back(queue);
        options.push_back(patience);
    }
    return options;
}

std::string MqttHelp(bool publishing)
{
    std::string help =
        "  --mqtt URL          the broker: mqtt://HOST[:PORT][/PREFIX] (port 1883), or\n"
        "                      mqtts://… for TLS (port 8883); PREFIX, the topics' first\n"
        "                      levels, is tarnov unless given\n"
        "  --mqtt-credentials FILE\n"
        "                      the user name (first line) and password (second line)\n"
        "                      for the broker; without it TARNOV_MQTT_USERNAME and\n"
        "                      TARNOV_MQTT_PASSWORD, when set. Never in the URL\n"
        "  --mqtt-ca FILE      mqtts: the CA certificates the broker's certificate is\n"
        "                      checked against (default: the system's)\n";
    // The defaults are put in from the constants, so the help follows when a constant changes.
    if (publishing)
        help +=
            "  --sensor-id ID      the sensor's topic level (default: this computer's host\n"
            "                      name and the port's base name, e.g. plant3-ttyUSB0)\n"
            "  --mqtt-queue N      messages kept while the broker is away (default " +
            std::to_string(kDefaultQueueBound) +
            ");\n"
            "                      when full, the oldest is dropped and counted\n"
            "  --mqtt-patience S   at the end, how long the broker is given to take what\n"
            "                      is queued (default " +
            std::to_string(kDefaultBrokerPatience.count()) + " s)\n";
    return help;
}

std::chrono::milliseconds BrokerPatienceOf(const Arguments& args)
{
    if (!args.has("mqtt-patience"))
        return kDefaultBrokerPatience;
    const std::string text = args.value("mqtt-patience");
    // Read as a floating-point number so that fractions work: "2.5" becomes 2.5 and then 2500 ms.
    // Anything finer than a millisecond is cut off, not rounded. Unlike strtod, from_chars ignores
    // the locale, so the decimal sign is a point everywhere.
    double seconds = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), seconds);  // the form was checked with the arguments
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

PublishSettings PublishSettingsOf(const Arguments& args)
{
    PublishSettings settings;
    settings.url = args.value("mqtt");
    settings.sensorId = args.value("sensor-id");
    settings.credentialsFile = args.value("mqtt-credentials");
    settings.caFile = args.value("mqtt-ca");
    // Without the option, queueBound keeps the default that PublishSettings gives it.
    if (args.has("mqtt-queue")) {
        const std::string text = args.value("mqtt-queue");
        std::from_chars(text.data(), text.data() + text.size(), settings.queueBound);
    }
    return settings;
}

void PrintMqttEvent(const std::string& utf8)
{
    // PrintErrorLine makes the text fit for the terminal, so callers may pass ids and broker texts
    // as they came.
    PrintErrorLine("mqtt: " + utf8);
}

}  // namespace tarnov::cli
