// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/wall_clock.h"

#include <QDateTime>

namespace tarnov::platform {
namespace {

// Gives the current time from a replaceable function held in a static; while that is empty, Qt
// supplies milliseconds since the epoch and the UTC offset in seconds.
std::function<WallTime()>& ClockSet()
{
    static std::function<WallTime()> clock;
    return clock;
}

}  // namespace

WallTime WallClock()
{
    if (ClockSet())
        return ClockSet()();
    const QDateTime now = QDateTime::currentDateTime();
    return {now.toMSecsSinceEpoch(), now.offsetFromUtc()};
}

void SetWallClock(std::function<WallTime()> clock)
{
    ClockSet() = std::move(clock);
}

}  // namespace tarnov::platform
