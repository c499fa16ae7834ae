// Test helpers: a simulated sensor on a pty, a pty that never answers, and
// a port directory made of given devices.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"
#include "sim/pty_server.h"

namespace tarnov::testing {

inline sim::LineOptions InstantLine()
{
    sim::LineOptions line;
    line.instant = true;
    return line;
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

// A pty nobody answers on: a sensor that is not there.
class SilentPty {
public:
    SilentPty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pty");
        char name[128] = {};
        ptsname_r(master_, name, sizeof name);
        device_ = name;
    }
    ~SilentPty() { ::close(master_); }
    SilentPty(const SilentPty&) = delete;
    SilentPty& operator=(const SilentPty&) = delete;

    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    std::string device_;
};

// Port numbers 1, 2, ... stand for the given devices.
inline void UsePorts(const std::vector<std::string>& devices)
{
    std::vector<platform::PortEntry> entries;
    int number = 1;
    for (const std::string& device : devices)
        entries.push_back({number++, device, [device] { return device; }, true});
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
