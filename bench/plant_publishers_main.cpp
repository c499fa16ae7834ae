// SPDX-License-Identifier: GPL-3.0-or-later
// tarnov-plant-publishers URL FIRST COUNT RATE SECONDS: COUNT sensors
// plant-FIRST… publishing the program's own measurement messages, through
// its own publisher, RATE a second each, for SECONDS (0: until killed).
// At the end each publisher gets the broker's last word, and one line a
// sensor on standard output: "ID DELIVERED". The values wander about the
// band 120 ± 10; every tenth sensor sits above it.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/wall_clock.h"
#include "publish/mqtt_messages.h"
#include "publish/mqtt_publisher.h"

namespace {

using namespace std::chrono_literals;
using tarnov::MqttPublisher;

std::string SensorId(int number)
{
    char id[32];
    std::snprintf(id, sizeof id, "plant-%02d", number);
    return id;
}

std::unique_ptr<MqttPublisher> Publisher(const std::string& url, const std::string& id)
{
    tarnov::PublishSettings settings;
    settings.url = url;
    settings.sensorId = id;
    std::string error;
    auto config = tarnov::ResolvePublishSettings(settings, "", error);
    if (!config) {
        std::fprintf(stderr, "tarnov-plant-publishers: %s\n", error.c_str());
        std::exit(2);
    }
    return std::make_unique<MqttPublisher>(*config, tarnov::InfoMessage(id, tarnov::ExportDescription{}));
}

tarnov::MeasurementValues Values(int sensor, long long n)
{
    tarnov::MeasurementValues m;
    m.tVal = 120;
    m.tol = 10;
    m.Mvalue = static_cast<std::uint16_t>((sensor % 10 == 0 ? 133 : 116) + (n * 7 + sensor) % 9);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: tarnov-plant-publishers URL FIRST COUNT RATE SECONDS\n");
        return 2;
    }
    const std::string url = argv[1];
    const int first = std::stoi(argv[2]);
    const int count = std::stoi(argv[3]);
    const double rate = std::stod(argv[4]);
    const double seconds = std::stod(argv[5]);
    std::vector<std::unique_ptr<MqttPublisher>> publishers;
    for (int i = 0; i < count; ++i)
        publishers.push_back(Publisher(url, SensorId(first + i)));
    const auto start = std::chrono::steady_clock::now();
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    for (long long n = 0; seconds <= 0.0 || n < static_cast<long long>(seconds * rate); ++n) {
        std::this_thread::sleep_until(start + n * period);
        const tarnov::WallTime now = tarnov::platform::WallClock();
        for (int i = 0; i < count; ++i)
            publishers[static_cast<std::size_t>(i)]->Publish(now, Values(first + i, n));
    }
    for (int i = 0; i < count; ++i) {
        MqttPublisher& publisher = *publishers[static_cast<std::size_t>(i)];
        publisher.Finish(10s);
        std::printf("%s %llu\n", SensorId(first + i).c_str(),
                    static_cast<unsigned long long>(publisher.CurrentStatus().delivered));
    }
    return 0;
}
