// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware text: 72 bytes of anything, on a board that sends bytes or
// one that sends words, and what the status line makes of it. The rest of
// the input goes through the code page conversions as a text of any length.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/utf8.h"
#include "link/firmware_text.h"
#include "model/frame.h"
#include "model/sensor_text.h"

namespace tarnov::fuzz {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// One code point a byte, valid UTF-8.
std::u32string RequireConverted(const std::string& utf8, std::size_t bytes)
{
    const std::optional<std::u32string> decoded = DecodeUtf8(utf8);
    Require(decoded.has_value(), "a sensor text converts to valid UTF-8");
    Require(decoded->size() == bytes, "each byte becomes one character");
    return *decoded;
}

void CheckFirmwareText(FuzzInput& input)
{
    const std::uint16_t pcbtype = input.Byte() % 2 == 0 ? 0 : 100;
    std::array<std::uint8_t, kFirmwareTextSize> answer{};
    const std::span<const std::uint8_t> bytes = input.Take(answer.size());
    std::copy(bytes.begin(), bytes.end(), answer.begin());

    const std::string text = DecodeFirmwareText(answer, pcbtype);
    Require(text.size() <= (pcbtype == 0 ? answer.size() / 2 : answer.size()), "the text fits the answer");
    Require(text.find('\0') == std::string::npos, "the text ends before a zero character");
    for (const char32_t c : RequireConverted(DisplayableText(text), text.size()))
        Require(!IsControl(c), "nothing the sensor sends acts on the display");
}

}  // namespace
}  // namespace tarnov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    fuzz::FuzzInput input(data, size);
    fuzz::CheckFirmwareText(input);
    const std::span<const std::uint8_t> rest = input.Rest();
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    fuzz::RequireConverted(Cp1252ToUtf8(text), text.size());
    for (const char32_t c : fuzz::RequireConverted(DisplayableText(text), text.size()))
        fuzz::Require(!fuzz::IsControl(c), "nothing the sensor sends acts on the display");
    return 0;
}
