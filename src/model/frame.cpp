// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/frame.h"

namespace tarnov {

// Converts between packets and the bytes of a frame, with the words starting after the four bytes
// of sync and command.
Frame EncodeFrame(std::uint16_t sync, std::uint16_t command, const Packet& words)
{
    Frame frame{};
    WriteWord(frame, 0, sync);
    WriteWord(frame, 2, command);
    // Word 5, for example, goes to bytes 14 and 15.
    for (int i = 0; i < PNUM; ++i)
        WriteWord(frame, 4 + 2 * static_cast<std::size_t>(i), words[i]);
    return frame;
}

void DecodeWords(std::span<const std::uint8_t> frame, int count, Packet& pp)
{
    // A count above PNUM is cut to PNUM, but the length of frame is the caller's to ensure.
    for (int i = 0; i < count && i < PNUM; ++i)
        pp[i] = ReadWord(frame, 4 + 2 * static_cast<std::size_t>(i));
}

Frame EncodeBlockRequest(std::uint16_t command, std::uint16_t start, std::uint16_t flag)
{
    Packet words{};
    words[0] = start;
    words[1] = flag;
    return EncodeFrame(kRequestSync, command, words);
}

bool AnswersRequest(std::span<const std::uint8_t> reply, std::uint16_t command)
{
    // The size is tested first, as FrameSync and FrameCommand index bytes 0 to 3 without a check.
    return reply.size() >= kFrameSize && FrameSync(reply) == kReplySync && FrameCommand(reply) == command;
}

}  // namespace tarnov
