// SPDX-License-Identifier: GPL-3.0-or-later
// Every status text the program showed, with its time, oldest first: the
// history that the status line, which shows only the last, does not keep.
// Texts repeated in a row are kept once with a count, whether one text
// repeats or a cycle of a few (video mode's "Waiting for Data[64] ...",
// "Data[64] block received!" four times a line), so that a day of a live
// mode stays a few lines long and what came before it stays in the log.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>

namespace tarnov {

// The log keeps this many lines; older ones are dropped.
inline constexpr std::size_t kMessageLogLines = 10000;

// The longest cycle of texts whose repeats are counted, in texts.
inline constexpr std::size_t kLongestRepeatedCycle = 8;

struct LoggedMessage {
    QDateTime time;  // of the last time it came
    QString text;
    std::int64_t count = 1;  // how many times it came, in a row or in its cycle
    QDateTime first;         // of the first time, when it came more than once
};

// What an Append did to the end of the lines: the last `replaced` lines as
// they were gave way to the last `shown` lines as they are now. A new line
// replaces none and shows one.
struct LogChange {
    std::size_t replaced = 0;
    std::size_t shown = 1;
};

class MessageLog {
public:
    LogChange Append(const QDateTime& time, const QString& text);
    void Clear() { lines_.clear(); }
    const std::deque<LoggedMessage>& lines() const { return lines_; }

    // One line a message, as MessageLine writes it, for the clipboard and for a file.
    QString Text() const;

private:
    std::size_t RepeatedCycle() const;
    bool EndsInAnotherTurn(std::size_t period) const;
    void FoldLastTurn(std::size_t period);

    std::deque<LoggedMessage> lines_;
};

// A message as Text() writes it: "yyyy-MM-dd hh:mm:ss.zzz  text", and for
// a repeated one "  (×count since <the first time>)".
QString MessageLine(const LoggedMessage& message);

}  // namespace tarnov
