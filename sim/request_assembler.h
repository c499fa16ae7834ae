// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts the byte stream from the program into 36-byte requests. Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/frame.h"

namespace tarnov::sim {

class RequestAssembler {
public:
    void Append(std::span<const std::uint8_t> bytes);

    // The next complete request, if the bytes so far hold one. Bytes before
    // a request sync word (0x00 0x55) are dropped: the line resynchronises.
    std::optional<Frame> Next();

private:
    void DropToSync();

    std::vector<std::uint8_t> buffer_;
};

}  // namespace tarnov::sim
