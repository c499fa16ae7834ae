// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/wall_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tarnov {

// Writes a moment as local time with its UTC offset, and measures the gap between two moments from
// their UTC values alone, so a change of offset does not disturb it.
std::string Iso8601(const WallTime& t)
{
    using namespace std::chrono;
    const sys_time<milliseconds> local{milliseconds{t.msSinceEpoch + std::int64_t{t.utcOffsetSeconds} * 1000}};
    // floor, not truncation, keeps the time of day from going negative before 1970: -1 ms in UTC
    // gives 1969-12-31T23:59:59.999.
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    // The sign is printed separately: -12600 seconds gives 210 minutes, "-03:30".
    const int offsetMinutes = std::abs(t.utcOffsetSeconds) / 60;
    // snprintf with integers only: no locale can change these digits.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()),
                  t.utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

double SecondsBetween(const WallTime& from, const WallTime& to)
{
    return static_cast<double>(to.msSinceEpoch - from.msSinceEpoch) / 1000.0;
}

}  // namespace tarnov
