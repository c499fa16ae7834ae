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

#include "link/frame.h"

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

inline void Require(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

}  // namespace tarnov::fuzz
