// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/terminal_text.h"

#include <array>
#include <cstdint>

namespace tarnov {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What may follow a lead byte as its second byte (the later ones are always
// 0x80 to 0xBF), and how many bytes the sequence has: the table of
// well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF). Length 0: the byte starts no sequence.
struct Lead {
    int length;
    std::uint8_t low;
    std::uint8_t high;
};

Lead LeadOf(std::uint8_t byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// The code point at text[at] and how many bytes it takes; an ill-formed
// sequence is U+FFFD over the bytes that began it well (at least one).
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const Lead lead = LeadOf(byte(at));
    length = 1;
    if (lead.length == 1)
        return byte(at);
    if (lead.length == 0)
        return kReplacement;
    char32_t c = byte(at) & (0x7F >> lead.length);
    for (int k = 1; k < lead.length; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(k);
        const std::uint8_t low = k == 1 ? lead.low : 0x80;
        const std::uint8_t high = k == 1 ? lead.high : 0xBF;
        if (i >= text.size() || byte(i) < low || byte(i) > high)
            return kReplacement;
        c = c << 6 | (byte(i) & 0x3F);
        ++length;
    }
    return c;
}

bool ActsOnATerminal(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string& out, char32_t c)
{
    constexpr const char* kDigits = "0123456789abcdef";
    if (c == '\t' || c == '\n' || c == '\r') {
        out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        return;
    }
    const int digits = c < 0x100 ? 2 : 4;
    out += c < 0x100 ? "\\x" : "\\u";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(c >> shift) & 0xF];
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    constexpr std::array<std::uint8_t, 5> kLeadMarks{0, 0, 0xC0, 0xE0, 0xF0};
    const std::size_t n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    std::array<char, 4> bytes{};
    for (std::size_t i = n - 1; i > 0; --i, c >>= 6)
        bytes[i] = static_cast<char>(0x80 | (c & 0x3F));
    bytes[0] = static_cast<char>(kLeadMarks[n] | c);
    out.append(bytes.data(), n);
}

// A widget has a picture for each C0 control and DEL; the rest is escaped.
void AppendShown(std::string& out, char32_t c)
{
    if (c == '\t' || c == '\n' || c == '\r')
        AppendUtf8(out, ' ');
    else if (c < 0x20)
        AppendUtf8(out, 0x2400 + c);
    else if (c == 0x7F)
        AppendUtf8(out, 0x2421);
    else
        AppendEscape(out, c);
}

template <typename AppendControl>
std::string SafeText(std::string_view utf8, AppendControl appendControl)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = DecodeAt(utf8, at, length);
        if (ActsOnATerminal(c))
            appendControl(out, c);
        else
            AppendUtf8(out, c);
        at += length;
    }
    return out;
}

}  // namespace

std::string TerminalText(std::string_view utf8)
{
    return SafeText(utf8, AppendEscape);
}

std::string DisplayableUtf8(std::string_view utf8)
{
    return SafeText(utf8, AppendShown);
}

}  // namespace tarnov
