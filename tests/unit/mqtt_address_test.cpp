// SPDX-License-Identifier: GPL-3.0-or-later
// The broker's URL, the topics and the sensor ids, which decide where every
// message goes and what a subscriber can tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publish/mqtt_address.h"

namespace tarnov {
namespace {

struct UrlCase {
    const char* url;
    bool tls;
    const char* host;
    int port;
    const char* prefix;
};

TEST(MqttUrl, TakesTheFormsAUserWrites)
{
    const UrlCase cases[] = {
        {"mqtt://broker", false, "broker", 1883, "tarnov"},
        {"mqtt://broker/", false, "broker", 1883, "tarnov"},
        {"mqtts://broker", true, "broker", 8883, "tarnov"},
        {"mqtt://10.0.0.7:1884/plant3", false, "10.0.0.7", 1884, "plant3"},
        {"mqtts://broker.example:443/site/line 2/", true, "broker.example", 443, "site/line 2"},
        {"mqtt://[::1]:1883/p", false, "::1", 1883, "p"},
        {"mqtt://[fe80::1]/p", false, "fe80::1", 1883, "p"},
    };
    for (const UrlCase& c : cases) {
        std::string error;
        const auto address = ParseMqttUrl(c.url, error);
        ASSERT_TRUE(address) << c.url << ": " << error;
        EXPECT_EQ(address->tls, c.tls) << c.url;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->prefix, c.prefix) << c.url;
        EXPECT_EQ(ParseMqttUrl(MqttUrl(*address), error)->host, c.host) << "named again: " << MqttUrl(*address);
    }
}

TEST(MqttUrl, RefusesWhatWouldGoWrongOrExposeAPassword)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://broker", "mqtt://"},
        {"broker:1883", "mqtt://"},
        {"mqtt://", "no host"},
        {"mqtt://:1883/p", "no host"},
        {"mqtt://broker:0", "1 to 65535"},
        {"mqtt://broker:65536", "1 to 65535"},
        {"mqtt://broker:18x3", "1 to 65535"},
        {"mqtt://broker:", "1 to 65535"},
        {"mqtt://[::1", "closing"},
        {"mqtt://[::1]x", "':port'"},
        {"mqtt://user:secret@broker/p", "TARNOV_MQTT_PASSWORD"},
        {"mqtt://user@broker/p", "not go in the URL"},
        {"mqtt://broker/plant/#", "'#'"},
        {"mqtt://broker/plant/+/x", "'+'"},
        {"mqtt://broker/plant?x=1", "'?'"},
        {"mqtt://broker/pl\nant", "control"},
    };
    for (const auto& [url, reason] : cases) {
        std::string error;
        EXPECT_FALSE(ParseMqttUrl(url, error)) << url;
        EXPECT_NE(error.find(reason), std::string::npos) << url << ": " << error;
    }
}

TEST(SensorIds, AreOneTopicLevel)
{
    EXPECT_EQ(SensorIdRefusal("line3-gauge_2.a"), "");
    for (const std::string& id : std::vector<std::string>{"", "a/b", "a+", "#", "a\tb", std::string(101, 'x')})
        EXPECT_NE(SensorIdRefusal(id), "") << id;
    EXPECT_EQ(SensorIdRefusal(std::string(100, 'x')), "");
}

TEST(SensorIds, TheDefaultIsTheHostAndThePortsBaseNameMadeSafe)
{
    EXPECT_EQ(DefaultSensorId("plant3", "/dev/ttyUSB0"), "plant3-ttyUSB0");
    EXPECT_EQ(DefaultSensorId("plant3", "COM3"), "plant3-COM3");
    EXPECT_EQ(DefaultSensorId("pc 7+#", "/dev/serial/by-id/usb-FTDI_x:y"), "pc_7__-usb-FTDI_x_y");
    EXPECT_EQ(DefaultSensorId("", "/dev/ttyS1"), "host-ttyS1");
    EXPECT_EQ(SensorIdRefusal(DefaultSensorId(std::string(300, 'h'), "/dev/ttyS0")), "");
}

TEST(Topics, NameTheSensorAndTheKindUnderThePrefix)
{
    MqttAddress address;
    address.prefix = "site/line";
    EXPECT_EQ(MeasurementTopic(address, "s1"), "site/line/s1/measurement");
    EXPECT_EQ(InfoTopic(address, "s1"), "site/line/s1/info");
    EXPECT_EQ(StatusTopic(address, "s1"), "site/line/s1/status");
    EXPECT_EQ(EverySensorFilter(address), "site/line/+/+");
    const auto parts = SplitTopic(address, "site/line/s1/measurement");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->sensorId, "s1");
    EXPECT_EQ(parts->kind, "measurement");
    for (const char* other : {"site/lines/s1/measurement", "site/line/s1", "site/line//info", "site/line/s1/a/b"})
        EXPECT_FALSE(SplitTopic(address, other)) << other;
}

}  // namespace
}  // namespace tarnov
