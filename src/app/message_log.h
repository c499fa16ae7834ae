// SPDX-License-Identifier: GPL-3.0-or-later
// Every status text the program showed, with its time, oldest first: the
// history that the status line, which shows only the last, does not keep.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <deque>

namespace tarnov {

// The log keeps this many lines; older ones are dropped.
inline constexpr std::size_t kMessageLogLines = 10000;

struct LoggedMessage {
    QDateTime time;
    QString text;
};

class MessageLog {
public:
    void Append(const QDateTime& time, const QString& text);
    void Clear() { lines_.clear(); }
    const std::deque<LoggedMessage>& lines() const { return lines_; }

    // One line a message, "yyyy-MM-dd hh:mm:ss.zzz  text", for the clipboard and for a file.
    QString Text() const;

private:
    std::deque<LoggedMessage> lines_;
};

// A message as Text() writes it.
QString MessageLine(const LoggedMessage& message);

}  // namespace tarnov
