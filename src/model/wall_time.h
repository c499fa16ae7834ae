// SPDX-License-Identifier: GPL-3.0-or-later
// A moment on the wall clock, as the exports write it. Pure: the clock
// itself is platform::WallClock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnov {

struct WallTime {
    std::int64_t msSinceEpoch = 0;  // UTC
    int utcOffsetSeconds = 0;       // of the local time zone at that moment

    friend bool operator==(const WallTime&, const WallTime&) = default;
};

// ISO 8601 local time with milliseconds and the UTC offset:
// "2026-12-19T04:05:06.789+01:00" ("+00:00" for UTC).
std::string Iso8601(const WallTime& t);

// Whether text is a date and time in ISO 8601's extended form, as a reader
// of Iso8601 expects one: "YYYY-MM-DDTHH:MM:SS", a fraction of a second of
// up to nine digits, and "Z" or the UTC offset "+HH:MM" (or none, for a
// local time), each part within its range (a 30 February is none).
bool IsIso8601(std::string_view text);

// The moment such a text names, to the millisecond (a finer fraction is
// cut); a text without a zone is taken as UTC. None where IsIso8601 is false.
std::optional<WallTime> ParseIso8601(std::string_view text);

// Seconds from `from` to `to`.
double SecondsBetween(const WallTime& from, const WallTime& to);

}  // namespace tarnov
