// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plant_tile_text.h"

#include <cmath>

#include "model/statistics_text.h"
#include "model/terminal_text.h"

namespace tarnov {
namespace {

// Builds the lines of a tile, and of its detail list, from a PlantTile. TileLines gives a fixed
// order of lines, and TileDetailLines starts with the same ones before it adds the window's
// figures and the kept alarms. Ids, rules and times pass through DisplayableUtf8 before they are
// joined to other text, the times after TimeOfDay has cut them. The caller's clock value matters
// for the silence line alone.
std::string Heard(const PlantTile& tile, double now)
{
    if (tile.online() == false)
        return "offline";
    // Whole seconds, rounded down: 7.9 s without a message reads "silent for 7 s".
    if (tile.stale(now))
        return "silent for " + std::to_string(static_cast<long long>(std::floor(now - tile.lastHeard()))) + " s";
    // This asks whether a status has come at all, not what it says, since false has returned
    // above.
    return tile.online() ? "online" : "no status yet";
}

std::string LastValue(const PlantTile& tile)
{
    if (!tile.last())
        return "no measurement yet";
    return "Mvalue " + std::to_string(tile.last()->Mvalue) + " at " + DisplayableUtf8(TimeOfDay(tile.lastTime()));
}

std::string OutOfBand(const QualityStatistics& q)
{
    const std::optional<double> share = q.outOfBandShare();
    // The share is a fraction and is scaled here: 3 of 40 is 0.075 and shows as 7.5. Without
    // values it stays empty, so no division is made up.
    return "out of band " + std::to_string(q.outOfBand()) + " of " + std::to_string(q.count()) + " (" +
           FixedText(share ? std::optional<double>(100.0 * *share) : std::nullopt, 1) + " %)";
}

std::string Control(const PlantTile& tile)
{
    return tile.inControl() ? "in control" : DisplayableUtf8(tile.openRule());
}

std::string LastAlarm(const PlantTile& tile)
{
    if (tile.alarms().empty())
        return "no alarm";
    // The count covers more than the list may hold, as old alarms leave the list but stay counted.
    return "last alarm " + DisplayableUtf8(TimeOfDay(tile.alarms().back().time)) + " (" +
           std::to_string(tile.alarmCount()) + " in all)";
}

std::string AlarmLine(const PlantAlarm& alarm)
{
    return DisplayableUtf8(TimeOfDay(alarm.time)) + " " + DisplayableUtf8(alarm.rule) + " (seq " +
           std::to_string(alarm.seq) + ", value " + FixedText(alarm.value, 0) + ")";
}

}  // namespace

std::string TimeOfDay(const std::string& iso8601)
{
    const auto t = iso8601.find('T');
    // Twelve characters must follow the T. With the T at index 10 that takes 23 in all, so
    // "2027-01-03T10:42:17" with its 19 comes back whole.
    if (t == std::string::npos || iso8601.size() < t + 13)
        return iso8601;
    return iso8601.substr(t + 1, 12);
}

std::vector<std::string> TileLines(const PlantTile& tile, double now)
{
    const QualityStatistics& q = tile.window();
    return {DisplayableUtf8(tile.sensorId()),
            Heard(tile, now),
            LastValue(tile),
            "band " + BandText(q.band()),
            OutOfBand(q),
            "Cpk " + FixedText(q.cpk(), 2),
            Control(tile),
            LastAlarm(tile)};
}

std::vector<std::string> TileDetailLines(const PlantTile& tile, double now)
{
    std::vector<std::string> lines = TileLines(tile, now);
    lines.push_back("measurements received: " + std::to_string(tile.count()) + ", last seq " +
                    std::to_string(tile.lastSeq()));
    // This count can be smaller than the one above: old values leave the window, and a changed
    // band drops those before it.
    lines.push_back("over the last " + std::to_string(tile.window().count()) + " values:");
    for (const StatisticsLine& line : StatisticsLines(tile.window()))
        lines.push_back("  " + line.label + ": " + line.mvalue);
    lines.push_back("alarms: " + std::to_string(tile.alarmCount()));
    // The latest alarm is at the back, so the walk runs in reverse.
    for (auto alarm = tile.alarms().rbegin(); alarm != tile.alarms().rend(); ++alarm)
        lines.push_back("  " + AlarmLine(*alarm));
    return lines;
}

}  // namespace tarnov
