// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON message from a broker, shown on a terminal as JSON still: what a
// terminal obeys is escaped as JSON escapes it, so the line stays readable
// by a JSON reader.
#pragma once

#include <optional>
#include <string>

namespace tarnov {

// payload on one line, every field as it came and in its order: the line
// breaks and tabs between its tokens as spaces, and DEL, C1 and the bidi
// overrides and isolates (only in its strings) as \uNNNN. nullopt when
// payload is no JSON or no well-formed UTF-8.
std::optional<std::string> JsonTerminalText(const std::string& payload);

}  // namespace tarnov
