// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wall_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tarnov {
namespace {

// Reads count digits at text[at] into value, moving at past them.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, int& value)
{
    // With the length checked here, the loop can index text freely; a text too short leaves at and
    // value as they were, while a wrong character leaves at on it.
    if (text.size() < at + count)
        return false;
    value = 0;
    for (std::size_t end = at + count; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

// Steps past c only if it comes next. On a mismatch at stays put, so Clock can treat the fraction
// as optional and Zone can try one sign after the other.
bool Separator(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// "YYYY-MM-DD", a day the calendar has.
bool Date(std::string_view text, std::size_t& at, std::chrono::sys_days& date)
{
    int y = 0, m = 0, d = 0;
    if (!Digits(text, at, 4, y) || !Separator(text, at, '-') || !Digits(text, at, 2, m) ||
        !Separator(text, at, '-') || !Digits(text, at, 2, d))
        return false;
    using namespace std::chrono;
    const year_month_day calendar{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Checked before the conversion, which would turn 30 February into a day in March.
    if (!calendar.ok())
        return false;
    date = sys_days{calendar};
    return true;
}

// "HH:MM:SS" and a fraction of up to nine digits (kept to the millisecond);
// 60 seconds is a leap second.
bool Clock(std::string_view text, std::size_t& at, std::int64_t& ms)
{
    int h = 0, m = 0, s = 0;
    if (!Digits(text, at, 2, h) || !Separator(text, at, ':') || !Digits(text, at, 2, m) ||
        !Separator(text, at, ':') || !Digits(text, at, 2, s) || h > 23 || m > 59 || s > 60)
        return false;
    // 02:03:04 gives 7384000; 23:59:60 gives 86400000, which is midnight of the next day.
    ms = ((std::int64_t{h} * 60 + m) * 60 + s) * 1000;
    if (!Separator(text, at, '.'))
        return true;
    std::size_t digits = 0;
    int fraction = 0;
    // Up to nine digits are read past but only the first three count: ".123987" gives 123. A tenth
    // digit stays unread, and Zone then refuses it.
    for (int digit = 0; digits < 9 && Digits(text, at, 1, digit); ++digits)
        if (digits < 3)
            fraction = fraction * 10 + digit;
    // Fills up to milliseconds: ".5" has read 5 and becomes 500.
    for (std::size_t kept = digits; kept < 3; ++kept)
        fraction *= 10;
    ms += fraction;
    // A point with no digit after it is refused.
    return digits > 0;
}

// "Z", "+HH:MM" or "-HH:MM", or nothing.
bool Zone(std::string_view text, std::size_t& at, int& offsetSeconds)
{
    offsetSeconds = 0;
    if (at == text.size() || Separator(text, at, 'Z'))
        return true;
    // The sign is looked at before Separator moves past it; the end of the text was ruled out
    // above.
    const bool west = text[at] == '-';
    if (!Separator(text, at, '+') && !Separator(text, at, '-'))
        return false;
    int h = 0, m = 0;
    if (!Digits(text, at, 2, h) || !Separator(text, at, ':') || !Digits(text, at, 2, m) || h > 23 || m > 59)
        return false;
    offsetSeconds = (west ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

}  // namespace

std::string Iso8601(const WallTime& t)
{
    using namespace std::chrono;
    // The offset is added first, so that the split into date and clock below yields local figures.
    const sys_time<milliseconds> local{milliseconds{t.msSinceEpoch + std::int64_t{t.utcOffsetSeconds} * 1000}};
    // Rounds down rather than towards zero, so the clock part is never negative: 1 ms before the
    // epoch is 23:59:59.999 on 1969-12-31.
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    // The sign is printed on its own, so -19800 comes out as "-05:30"; seconds beyond whole
    // minutes are dropped.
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

std::optional<WallTime> ParseIso8601(std::string_view text)
{
    std::size_t at = 0;
    std::chrono::sys_days day;
    std::int64_t ms = 0;
    int offset = 0;
    // Each part starts where the one before left at, so the order is that of the text; anything
    // left over at the end refuses it.
    if (!Date(text, at, day) || !Separator(text, at, 'T') || !Clock(text, at, ms) || !Zone(text, at, offset) ||
        at != text.size())
        return std::nullopt;
    const std::int64_t localMs = std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count() + ms;
    // Undoes the shift of Iso8601: 01:00 at +01:00 is 00:00 UTC.
    return WallTime{localMs - std::int64_t{offset} * 1000, offset};
}

bool IsIso8601(std::string_view text)
{
    return ParseIso8601(text).has_value();
}

double SecondsBetween(const WallTime& from, const WallTime& to)
{
    // Subtracted as integers, so large epoch values lose no milliseconds; negative when to is the
    // earlier.
    return static_cast<double>(to.msSinceEpoch - from.msSinceEpoch) / 1000.0;
}

}  // namespace tarnov
