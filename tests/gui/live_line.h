// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of actions pressed during a live mode share: the sensor on
// a paced half-duplex line (a request that meets a reply still due is
// dropped, as the sensor drops it), the live modes on their boards, and
// telling a live mode's own requests from an action's.
#pragma once

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "model/frame.h"
#include "sim/pty_server.h"
#include "sim/sensor_config.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {

inline sim::LineOptions HalfDuplexLine()
{
    sim::LineOptions line;  // 19200 baud, paced
    line.halfDuplex = true;
    return line;
}

inline sim::SensorConfig Board(std::uint16_t pcbtype)
{
    sim::SensorConfig config;
    config.pcbtype = pcbtype;
    return config;
}

enum class Live { Run, Video };

struct Mode {
    const char* name;
    Live live;
    std::uint16_t pcbtype;
};

inline void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

inline constexpr Mode kModes[] = {
    {"run", Live::Run, 100}, {"video_board0", Live::Video, 0}, {"video_board2", Live::Video, 2}};

// Requests of the live modes themselves: measurements and video line blocks
// (command 11 with sixteen zero words on boards that read the line at once).
inline bool IsLiveRequest(const Frame& f)
{
    const std::uint16_t command = FrameCommand(f);
    if (command == cmd::Measurement || command == cmd::Data64)
        return true;
    if (command != cmd::Data256OrReset)
        return false;
    for (int word = 0; word < PNUM; ++word)
        if (ReadWord(f, 4 + 2 * static_cast<std::size_t>(word)) != 0)
            return false;
    return true;
}

inline int MeasurementsOf(const SimulatedSensor& sensor)
{
    const auto frames = sensor.requests();
    return static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return FrameCommand(f) == cmd::Measurement; }));
}

// The requests from index `from` on that no live mode made, in order.
inline std::vector<Frame> ActionRequests(const SimulatedSensor& sensor, std::size_t from = 0)
{
    const auto frames = sensor.requests();
    std::vector<Frame> actions;
    for (std::size_t i = from; i < frames.size(); ++i)
        if (!IsLiveRequest(frames[i]))
            actions.push_back(frames[i]);
    return actions;
}

// The Mvalue column of a measurement log.
inline std::vector<int> LoggedMvalues(const QString& path)
{
    QFile file(path);
    std::vector<int> values;
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool header = true;  // the column names, after the '#' lines
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (!line.startsWith('#') && !std::exchange(header, false))
            values.push_back(line.split(',').value(4).toInt());  // Mvalue_px
    }
    return values;
}

}  // namespace tarnov::testing
