// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_log.h"

#include <algorithm>

namespace tarnov {
namespace {

QString Time(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

}  // namespace

LogChange MessageLog::Append(const QDateTime& time, const QString& text)
{
    const std::size_t shownBefore = lines_.size();
    lines_.push_back({time, text, 1, time});
    std::size_t firstChanged = shownBefore;
    while (const std::size_t period = RepeatedCycle()) {
        FoldLastTurn(period);
        firstChanged = std::min(firstChanged, lines_.size() - period);
    }
    if (lines_.size() > kMessageLogLines) {  // only a new line, folding nothing, makes the log longer
        lines_.pop_front();
        return {};
    }
    return {shownBefore - firstChanged, lines_.size() - firstChanged};
}

// The shortest cycle whose turn the last lines complete; 0: none.
std::size_t MessageLog::RepeatedCycle() const
{
    for (std::size_t period = 1; period <= kLongestRepeatedCycle && 2 * period <= lines_.size(); ++period)
        if (EndsInAnotherTurn(period))
            return period;
    return 0;
}

// The last `period` lines are one more turn of the cycle that the lines
// before them hold a whole number of turns of: the same texts, with counts
// the same multiple of theirs. Counts that are not (a text that came once
// more than the rest of its cycle) keep their lines apart, so no count says
// more than what came.
bool MessageLog::EndsInAnotherTurn(std::size_t period) const
{
    const std::size_t turn = lines_.size() - period;
    const std::size_t cycle = turn - period;
    const std::int64_t turns = lines_[cycle].count / lines_[turn].count;
    for (std::size_t i = 0; i < period; ++i) {
        const LoggedMessage& held = lines_[cycle + i];
        const LoggedMessage& again = lines_[turn + i];
        if (held.text != again.text || held.count != turns * again.count)
            return false;
    }
    return true;
}

// The last turn is counted into the one before it, which takes its times.
void MessageLog::FoldLastTurn(std::size_t period)
{
    const std::size_t turn = lines_.size() - period;
    for (std::size_t i = 0; i < period; ++i) {
        LoggedMessage& held = lines_[turn - period + i];
        held.count += lines_[turn + i].count;
        held.time = lines_[turn + i].time;
    }
    lines_.resize(turn);
}

QString MessageLog::Text() const
{
    QString text;
    for (const LoggedMessage& message : lines_)
        text += MessageLine(message) + QLatin1Char('\n');
    return text;
}

QString MessageLine(const LoggedMessage& message)
{
    // A message may hold line breaks (made visible on the status line already); one line each here too.
    QString text = message.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString line = Time(message.time) + QStringLiteral("  ") + text;
    if (message.count > 1)
        line += QStringLiteral("  (\u00D7%1 since %2)").arg(message.count).arg(Time(message.first));
    return line;
}

}  // namespace tarnov
