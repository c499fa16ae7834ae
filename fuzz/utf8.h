// SPDX-License-Identifier: GPL-3.0-or-later
// A strict UTF-8 decoder for the fuzzers' checks of converted texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnov::fuzz {

// The code points of text, or nullopt when it is not well-formed UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
inline std::optional<std::u32string> DecodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if (next >> 6 != 0x2)
                return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace tarnov::fuzz
