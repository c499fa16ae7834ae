// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: a simulated sensor on a pty, a pty that never answers, and
// a port directory made of given devices.
#pragma once

#include <time.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/frame.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"
#include "sim/pty_end.h"
#include "sim/pty_server.h"

namespace tarnov::testing {

inline sim::LineOptions InstantLine(sim::Transport transport = sim::Transport::Pty)
{
    sim::LineOptions line;
    line.instant = true;
    line.transport = transport;
    return line;
}

// For tests run over both lines: the name each case prints by.
inline std::string TransportName(const ::testing::TestParamInfo<sim::Transport>& info)
{
    return info.param == sim::Transport::Tcp ? "Tcp" : "Pty";
}

// A simulated sensor serving on a pty of its own for the test's life.
class SimulatedSensor {
public:
    explicit SimulatedSensor(sim::SensorConfig config = {}, sim::LineOptions line = InstantLine())
        : server_(sim::SensorModel(config), line)
    {
        std::string error;
        if (!server_.Start(&error))
            throw std::runtime_error("simulator: " + error);
    }

    std::string device() const { return server_.DevicePath(); }
    sim::PtyServer& server() { return server_; }

    std::vector<Frame> requests() const { return server_.Requests(); }

    std::vector<std::uint16_t> commands() const
    {
        std::vector<std::uint16_t> codes;
        for (const Frame& f : server_.Requests())
            codes.push_back(FrameCommand(f));
        return codes;
    }

    Packet ram()
    {
        Packet words{};
        server_.WithModel([&](sim::SensorModel& m) { words = m.ram(); });
        return words;
    }

    Packet eeprom()
    {
        Packet words{};
        server_.WithModel([&](sim::SensorModel& m) { words = m.eeprom(); });
        return words;
    }

    void setRam(const Packet& words)
    {
        server_.WithModel([&](sim::SensorModel& m) { m.setRam(words); });
    }

private:
    sim::PtyServer server_;
};

// Measurement n (from 1) answers Mvalue 100 + n; after `answered` of them the sensor falls silent.
inline void AnswerMeasurements(SimulatedSensor& sensor, int answered)
{
    auto count = std::make_shared<std::atomic<int>>(0);
    sensor.server().SetAnswerHook([count, answered](const Frame& request, std::vector<std::uint8_t> answer) {
        if (FrameCommand(request) != cmd::Measurement)
            return answer;
        const int n = ++*count;
        if (n > answered)
            return std::vector<std::uint8_t>{};
        Packet words{};
        words[0] = 300;                                  // Ledge
        words[1] = 500;                                  // Redge
        words[2] = static_cast<std::uint16_t>(100 + n);  // Mvalue
        words[3] = static_cast<std::uint16_t>(n);        // umValue, low word
        words[4] = 1;                                    // umValue, high word
        words[5] = 120;                                  // tVal
        words[6] = 10;                                   // tol
        words[7] = 2;                                    // edcnt
        words[11] = 900;                                 // anaMax
        words[12] = 50;                                  // anaMin
        const Frame f = EncodeFrame(kReplySync, cmd::Measurement, words);
        return std::vector<std::uint8_t>(f.begin(), f.end());
    });
}

// A pty nobody answers on: a sensor that is not there.
using SilentPty = sim::PtyEnd;

// Port numbers 1, 2, ... stand for the given devices.
inline void UsePorts(const std::vector<std::string>& devices)
{
    std::vector<platform::PortEntry> entries;
    int number = 1;
    for (const std::string& device : devices)
        entries.push_back({number++, device, [device] { return device; }, true, false, {device, device, {}, {}, {}}});
    platform::SetPortDirectory(std::move(entries));
}

// Processes events until done() or the time is up; true when done.
inline bool ProcessEventsUntil(const std::function<bool()>& done, double seconds = 3.0)
{
    const double end = platform::Timer() + seconds;
    while (!done()) {
        if (platform::Timer() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// CPU seconds this process has used.
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace tarnov::testing
