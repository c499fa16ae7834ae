// SPDX-License-Identifier: GPL-3.0-or-later
// The client speaks MQTT 5 where it can and 3.1.1 with a broker that knows
// no better: against a broker of 3.1.1 only, tarnovctl's publishing falls
// back at once and delivers everything.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "mqtt/loopback_peer.h"
#include "mqtt/running_program.h"
#include "support/published_counts.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {
namespace {

using namespace std::chrono_literals;

// A broker of MQTT 3.1.1 alone, as older ones are: a CONNECT of another
// version gets 3.1.1's refusal of it (CONNACK 0x01) and the connection
// closed; one of version 4 is accepted, each QoS 1 PUBLISH acknowledged and
// each ping answered. It notes the version of every CONNECT.
class Mqtt311Broker {
public:
    std::string url() const { return peer_.url("mqtt"); }
    std::vector<int> versions() const
    {
        const std::lock_guard lock(mutex_);
        return versions_;
    }

private:
    // One packet from the client, answered; false when the connection ends.
    bool Answer(int peer, const std::atomic<bool>& stop)
    {
        std::string header;
        if (!Read(peer, 1, header, stop))
            return false;
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::string byte;
            if (shift > 21 || !Read(peer, 1, byte, stop))
                return false;
            length |= static_cast<std::size_t>(byte[0] & 0x7F) << shift;
            if ((byte[0] & 0x80) == 0)
                break;
        }
        std::string body;
        if (!Read(peer, length, body, stop))
            return false;
        const int type = static_cast<unsigned char>(header[0]) >> 4;
        if (type == 1)  // CONNECT: the protocol name "MQTT", then the version
            return Connect(peer, body.size() > 6 ? body[6] : 0);
        if (type == 3 && (header[0] & 0x06) == 0x02 && body.size() >= 2) {  // PUBLISH, QoS 1
            const std::size_t topic = 2 + (static_cast<unsigned char>(body[0]) << 8 | static_cast<unsigned char>(body[1]));
            return body.size() >= topic + 2 && Write(peer, std::string("\x40\x02", 2) + body.substr(topic, 2));
        }
        if (type == 12)  // PINGREQ
            return Write(peer, std::string("\xD0\x00", 2));
        return type != 14;  // DISCONNECT
    }

    bool Connect(int peer, int version)
    {
        {
            const std::lock_guard lock(mutex_);
            versions_.push_back(version);
        }
        const bool accepted = version == 4;
        return Write(peer, std::string("\x20\x02\x00", 3) + (accepted ? '\x00' : '\x01')) && accepted;
    }

    static bool Read(int peer, std::size_t count, std::string& bytes, const std::atomic<bool>& stop)
    {
        bytes.clear();
        while (bytes.size() < count && !stop) {
            pollfd ready{peer, POLLIN, 0};
            if (::poll(&ready, 1, 50) < 0)
                return false;
            if (!(ready.revents & (POLLIN | POLLHUP)))
                continue;
            char chunk[4096];
            const ssize_t n = ::read(peer, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0)
                return false;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes.size() == count;
    }

    static bool Write(int peer, const std::string& bytes)
    {
        return ::write(peer, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    mutable std::mutex mutex_;
    std::vector<int> versions_;
    LoopbackPeer peer_{[this](int peer, const std::atomic<bool>& stop) {  // last: it serves at once
        while (!stop && Answer(peer, stop)) {
        }
    }};
};

TEST(ProtocolVersion, ABrokerOfMqtt311OnlyIsSpokenTo311AndTakesEverything)
{
    Mqtt311Broker broker;
    SimulatedSensor sensor;
    RunningProgram publisher(QStringLiteral(TARNOVCTL_PATH), {"measure", "--port", QString::fromStdString(sensor.device()),
                                                               "--count", "10", "--mqtt", QString::fromStdString(broker.url())});
    EXPECT_EQ(publisher.Finish(), 0) << publisher.Err();
    const PublishedCounts counts = CountsIn(publisher.Err());
    EXPECT_EQ(counts.published, 10) << publisher.Err();
    EXPECT_EQ(counts.delivered, 10) << publisher.Err();
    EXPECT_NE(publisher.Err().find("does not speak MQTT 5; speaking MQTT 3.1.1"), std::string::npos) << publisher.Err();
    EXPECT_EQ(publisher.Err().find("next try in"), std::string::npos) << "no failure, no back-off: " << publisher.Err();
    EXPECT_EQ(broker.versions(), (std::vector<int>{5, 4})) << "MQTT 5 first, then 3.1.1 for good";
}

}  // namespace
}  // namespace tarnov::testing
