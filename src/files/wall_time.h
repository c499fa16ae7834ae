// SPDX-License-Identifier: GPL-3.0-or-later
// A moment on the wall clock, as the exports write it. Pure: the clock
// itself is platform::WallClock.
#pragma once

#include <cstdint>
#include <string>

namespace tarnov {

struct WallTime {
    std::int64_t msSinceEpoch = 0;  // UTC
    int utcOffsetSeconds = 0;       // of the local time zone at that moment

    friend bool operator==(const WallTime&, const WallTime&) = default;
};

// ISO 8601 local time with milliseconds and the UTC offset:
// "2026-12-19T04:05:06.789+01:00" ("+00:00" for UTC).
std::string Iso8601(const WallTime& t);

// Seconds from `from` to `to`.
double SecondsBetween(const WallTime& from, const WallTime& to);

}  // namespace tarnov
