// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "model/terminal_text.h"

namespace tarnov {
namespace {

// Checks how TerminalText turns arbitrary bytes into text that can be shown on a terminal. Tables
// of input and expected output cover control and bidi characters, which become visible escapes,
// and broken UTF-8, which becomes U+FFFD. A last test covers text that must pass unchanged, also
// when it is converted twice.
struct Case {
    const char* what;
    std::string text;
    std::string shown;
};

TEST(TerminalText, WhatWouldActOnATerminalIsShownAsAnEscape)
{
    // The string with NUL needs its explicit length of 6, or it would end after the "a". The C1
    // literal is split before "2J" because a hex escape would otherwise take in the digit 2.
    const Case cases[] = {
        {"a clipboard write (OSC 52)", "\x1B]52;c;aGk=\x07", "\\x1b]52;c;aGk=\\x07"},
        {"a line erased and the cursor moved up", "\r\x1B[2K\x1B[1A", "\\r\\x1b[2K\\x1b[1A"},
        {"a fake row", "12:00\n2026-01-01,1,2", "12:00\\n2026-01-01,1,2"},
        {"NUL, tab and DEL", std::string("a\0b\tc\x7F", 6), "a\\x00b\\tc\\x7f"},
        {"C1 CSI and NEL", "\xC2\x9B" "2J\xC2\x85", "\\x9b2J\\x85"},
        {"the bidi overrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
         "\\u202a\\u202b\\u202c\\u202d\\u202e"},
        {"the bidi isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalText(c.text), c.shown) << c.what;
}

TEST(TerminalText, IllFormedUtf8BecomesOneReplacementForEachMaximalPart)
{
    // E2 82 could still begin a valid character, so both bytes share one replacement. ED can't be
    // followed by A0, so each byte of the surrogate gets its own.
    const Case cases[] = {
        {"a lone continuation byte", "a\x80z", "a\uFFFDz"},
        {"a Latin-1 byte", "caf\xE9!", "caf\uFFFD!"},
        {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a sequence cut short by an escape", "\xE2\x82\x1B", "\uFFFD\\x1b"},
        {"a sequence cut short at the end", "\xF0\x9F\x98", "\uFFFD"},
        {"bytes that begin nothing", "\xF5\xFF", "\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalText(c.text), c.shown) << c.what;
}

TEST(TerminalText, EverythingElseStaysAsItIs)
{
    // A backslash already in the text is not doubled, since that would change the output on a
    // second pass.
    for (const std::string text : {"plant3-ttyUSB0", "C:\\sensors\\x1b.dat", "4\u00B5m \u00B1 2 \u20AC",
                                   "\u03A9\u043C\u0438\u0440\U0001F600", "\u200F\u061C", ""}) {
        EXPECT_EQ(TerminalText(text), text);
        EXPECT_EQ(TerminalText(TerminalText(text + "\x1B\xE2\x80\xAE\xFF")), TerminalText(text + "\x1B\xE2\x80\xAE\xFF"))
            << "made safe once is safe";
    }
}

}  // namespace
}  // namespace tarnov
