// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sensor_text.h"

#include <array>
#include <cstdint>

namespace tarnov {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the undefined ones.
constexpr std::array<char32_t, 32> kHighControlRange{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

char32_t CodePoint(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        // Only this range differs from Latin-1, so the table is indexed from 0x80: byte 0x80 reads
        // entry 0, U+20AC.
        const char32_t c = kHighControlRange[byte - 0x80];
        return c != 0 ? c : kReplacement;
    }
    return byte;  // the rest of the code page matches Latin-1
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are enough because no code point made here exceeds U+FFFD. U+20AC becomes E2
        // 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Visible(char32_t c)
{
    // Must come before the test below 0x20, which would otherwise turn a tab into the symbol
    // U+2409 instead of a space.
    if (c == '\t' || c == '\r' || c == '\n')
        return ' ';
    if (c < 0x20)
        return 0x2400 + c;  // control pictures block
    // DEL needs its own case: its symbol does not sit at 0x2400 plus its code.
    if (c == 0x7F)
        return 0x2421;
    return c;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    // Only a first guess at the size; text with many three-byte characters makes the string grow
    // further.
    out.reserve(cp1252.size() + cp1252.size() / 2);
    for (const char byte : cp1252)
        AppendUtf8(out, CodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string DisplayableText(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 2);
    // Decoding comes first, so bytes 0x80 to 0x9F have already left the control range when Visible
    // looks at them.
    for (const char byte : cp1252)
        AppendUtf8(out, Visible(CodePoint(static_cast<std::uint8_t>(byte))));
    return out;
}

}  // namespace tarnov
