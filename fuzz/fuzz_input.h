// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzzer shares: its bytes read as a structured input, and the
// check that turns a broken invariant into a crash the fuzzer reports.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "model/frame.h"

namespace tarnov::fuzz {

// Takes the input from the front; past its end every read is empty or zero.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }

    std::uint8_t Byte()
    {
        const std::span<const std::uint8_t> one = Take(1);
        return one.empty() ? 0 : one[0];
    }

    std::uint16_t Word()
    {
        const std::uint8_t high = Byte();
        return static_cast<std::uint16_t>(high << 8 | Byte());
    }

    // Up to n bytes.
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        const std::span<const std::uint8_t> taken = rest_.first(std::min(n, rest_.size()));
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

    std::span<const std::uint8_t> Rest() { return Take(rest_.size()); }

    // The next 36 bytes as a frame, zero-padded when the input ends sooner.
    Frame NextFrame()
    {
        Frame frame{};
        const std::span<const std::uint8_t> bytes = Take(kFrameSize);
        std::copy(bytes.begin(), bytes.end(), frame.begin());
        return frame;
    }

private:
    std::span<const std::uint8_t> rest_;
};

// A text of any bytes and a place in it: the input's first byte picks the
// place, the rest is the text, for the checks that a text converts the same
// in pieces.
struct SplitText {
    std::string_view text;
    std::size_t at = 0;  // 0 to text.size()

    std::string_view head() const { return text.substr(0, at); }
    std::string_view tail() const { return text.substr(at); }
};

inline SplitText TextSplitByFirstByte(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t split = input.Byte();
    const std::span<const std::uint8_t> rest = input.Rest();
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    return {text, text.empty() ? 0 : split % (text.size() + 1)};
}

inline void Require(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

}  // namespace tarnov::fuzz
