// SPDX-License-Identifier: GPL-3.0-or-later
// A text from outside (the sensor, a file, a broker, the command line) made
// safe to write to a terminal, or to show in a widget: nothing in it can
// move the cursor, erase a line, set the clipboard, retitle the window or
// turn the direction of what follows. Pure.
#pragma once

#include <string>
#include <string_view>

namespace tarnov {

// utf8 with each control character as a visible escape: C0 and DEL as \xNN
// (tab, line feed and carriage return as \t, \n and \r), C1 as \xNN of its
// code point (\x9b), the bidi overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069) as \uNNNN (\u202e); an ill-formed UTF-8 sequence becomes
// U+FFFD, one for each maximal part of it. Everything else, a backslash
// included, stays as it is, so a text with nothing to escape comes back
// unchanged, and so does a text made safe once already.
std::string TerminalText(std::string_view utf8);

// utf8 as a widget shows it on one line (the status line, Messages): tab,
// line feed and carriage return as a space, the other C0 controls and DEL
// as their control pictures (U+2400 to U+241F, U+2421), C1 and the bidi
// overrides and isolates escaped as TerminalText does, an ill-formed
// sequence as U+FFFD.
std::string DisplayableUtf8(std::string_view utf8);

}  // namespace tarnov
