// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/request_assembler.h"

#include <algorithm>

namespace tarnov::sim {

// Collects bytes that arrive in pieces of any length and cuts whole frames off the front; one
// Append() may complete several, so callers repeat Next() until it returns nothing.
void RequestAssembler::Append(std::span<const std::uint8_t> bytes)
{
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> RequestAssembler::Next()
{
    // Must precede the size check, which counts from the sync word.
    DropToSync();
    if (buffer_.size() < static_cast<std::size_t>(kFrameSize))
        return std::nullopt;
    Frame request;
    std::copy_n(buffer_.begin(), kFrameSize, request.begin());
    buffer_.erase(buffer_.begin(), buffer_.begin() + kFrameSize);
    return request;
}

// Keeps a lone trailing 0x00: it may be the first half of the next sync word.
void RequestAssembler::DropToSync()
{
    constexpr std::uint8_t kHigh = kRequestSync >> 8;
    constexpr std::uint8_t kLow = kRequestSync & 0xFF;
    std::size_t start = 0;
    // With 12 00 00 55 (hex), start stops at 2: the first 00 is followed by another 00, not 55.
    while (start < buffer_.size()) {
        const bool highMatches = buffer_[start] == kHigh;
        const bool lowMatches = start + 1 == buffer_.size() || buffer_[start + 1] == kLow;
        if (highMatches && lowMatches)
            break;
        ++start;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace tarnov::sim
