// SPDX-License-Identifier: GPL-3.0-or-later
// The code page conversions every sensor text and status text goes through,
// on texts of any bytes: what the display relies on, whichever the text.
// The first byte says where to split the rest, for the check that a text
// converts the same in pieces.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/utf8.h"
#include "model/sensor_text.h"

namespace tarnov::fuzz {
namespace {

// Checks Cp1252ToUtf8 and DisplayableText against each other and against a table of what each
// single byte converts to. CheckText decodes both results and compares them character by character
// with the input bytes, which works because each byte must give exactly one character. The entry
// point then splits the same text in two and requires the joined results to match the whole, so
// neither conversion may depend on neighbouring bytes.
constexpr char32_t kReplacement = 0xFFFD;

std::u32string Decoded(const std::string& utf8)
{
    const std::optional<std::u32string> decoded = DecodeUtf8(utf8);
    Require(decoded.has_value(), "a converted text is valid UTF-8");
    return *decoded;
}

// What each single byte converts to, checked once: the code page is
// one to one apart from its five undefined bytes.
const std::array<char32_t, 256>& ByteImages()
{
    // Built on the first call and kept, so the 256 conversions and their checks run once per
    // process.
    static const std::array<char32_t, 256> images = [] {
        std::array<char32_t, 256> out{};
        // One flag for each code point up to U+10FFFF, so a decoded character can serve directly
        // as the index.
        std::vector<bool> taken(0x110000);
        int undefined = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const std::u32string one = Decoded(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
            Require(one.size() == 1, "a byte becomes one character");
            out[static_cast<std::size_t>(byte)] = one[0];
            // The undefined bytes share the replacement character, so they are counted and skipped
            // before the check for duplicates, which they would fail.
            if (one[0] == kReplacement) {
                ++undefined;
                continue;
            }
            Require(!taken[one[0]], "no two bytes convert to the same character");
            taken[one[0]] = true;
            // Bytes 0x80 to 0x9F must land above 0x9F; 0x80, for example, becomes the euro sign,
            // U+20AC.
            Require(byte < 0x80 || byte > 0x9F || one[0] > 0x9F, "no byte becomes a C1 control character");
        }
        Require(undefined == 5, "the code page leaves five bytes undefined");
        return out;
    }();
    return images;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void CheckText(std::string_view text)
{
    const std::string converted = Cp1252ToUtf8(text);
    const std::string shown = DisplayableText(text);
    // No result lies beyond U+FFFF, so three UTF-8 bytes are the most one character can need.
    Require(converted.size() >= text.size() && converted.size() <= 3 * text.size(), "1 to 3 UTF-8 bytes a byte");
    Require(shown.size() >= text.size() && shown.size() <= 3 * text.size(), "1 to 3 UTF-8 bytes a byte");

    const std::u32string codes = Decoded(converted);
    const std::u32string visible = Decoded(shown);
    Require(codes.size() == text.size() && visible.size() == text.size(), "each byte becomes one character");
    for (std::size_t i = 0; i < text.size(); ++i) {
        // char may be signed, and a byte such as 0xE9 would then give a negative value and a wrong
        // table index.
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const char32_t c = codes[i];
        const char32_t v = visible[i];
        Require(c == ByteImages()[byte], "a byte converts the same wherever it stands");
        Require(!IsControl(v), "nothing the text holds acts on the display");
        // Here c is below 0x20 or is 0x7F when it is a control, as ByteImages rules out the C1
        // range. So 0x1B must show as U+241B, while 0x7F has its own symbol, U+2421, outside the
        // 0x2400 + c pattern.
        if (!IsControl(c))
            Require(v == c, "only control characters change when made visible");
        else if (c == '\t' || c == '\r' || c == '\n')
            Require(v == ' ', "tab and line ends become a space");
        else
            Require(v == (c == 0x7F ? 0x2421 : 0x2400 + c), "a control character becomes its symbol");
    }
}

}  // namespace
}  // namespace tarnov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    const fuzz::SplitText input = fuzz::TextSplitByFirstByte(data, size);
    const std::string_view text = input.text;
    fuzz::CheckText(text);

    const std::string_view head = input.head();
    const std::string_view tail = input.tail();
    fuzz::Require(Cp1252ToUtf8(text) == Cp1252ToUtf8(head) + Cp1252ToUtf8(tail), "a text converts the same in pieces");
    fuzz::Require(DisplayableText(text) == DisplayableText(head) + DisplayableText(tail),
                  "a text is made visible the same in pieces");
    return 0;
}
