// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_log.h"

namespace tarnov {

void MessageLog::Append(const QDateTime& time, const QString& text)
{
    lines_.push_back({time, text});
    while (lines_.size() > kMessageLogLines)
        lines_.pop_front();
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
    return message.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QStringLiteral("  ") + text;
}

}  // namespace tarnov
