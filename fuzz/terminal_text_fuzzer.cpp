// SPDX-License-Identifier: GPL-3.0-or-later
// The one way tarnovctl makes outside text safe for a terminal, on texts of
// any bytes: what comes out is well-formed UTF-8 without a character that a
// terminal obeys, a safe text is left alone, and the escaping is local. The
// first byte says where to split the rest, for the check in pieces.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/utf8.h"
#include "model/terminal_text.h"

namespace tarnov::fuzz {
namespace {

// C0, DEL, C1, and the bidi overrides and isolates.
bool Obeyed(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool Safe(std::string_view text)
{
    const std::optional<std::u32string> codes = DecodeUtf8(text);
    if (!codes)
        return false;
    for (const char32_t c : *codes)
        if (Obeyed(c))
            return false;
    return true;
}

void CheckText(std::string_view text)
{
    const std::string shown = TerminalText(text);
    Require(Safe(shown), "the shown text is well-formed UTF-8 that no terminal obeys");
    Require(TerminalText(shown) == shown, "a text made safe stays as it is");
    if (Safe(text))
        Require(shown == text, "a safe text is left alone");
    Require(shown.size() <= 4 * text.size(), "at most four bytes for each byte");
    // An escape byte ends any sequence before it, so it is escaped the same
    // wherever it stands, after whatever came before.
    Require(TerminalText(std::string(text) + "\x1B") == shown + "\\x1b", "the escaping is local");
}

}  // namespace
}  // namespace tarnov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    const fuzz::SplitText input = fuzz::TextSplitByFirstByte(data, size);
    fuzz::CheckText(input.text);

    // After an ASCII byte every sequence has ended: the pieces are made safe alike.
    if (input.head().empty() || static_cast<std::uint8_t>(input.head().back()) < 0x80)
        fuzz::Require(TerminalText(input.text) == TerminalText(input.head()) + TerminalText(input.tail()),
                      "a text is made safe the same in pieces split after an ASCII byte");
    return 0;
}
