// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/data_blocks.h"

#include <algorithm>
#include <string>

#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {
namespace {

struct BlockRead {
    std::uint16_t command;
    std::uint16_t start;
    std::uint16_t flag;
    int words;
};

void ReadBlock(LinkState& link, const BlockRead& block, VideoSamples& adcbuf)
{
    const int bytes = 2 * block.words;
    const std::string size = std::to_string(block.words);
    Exchange exchange(link);
    link.order = block.command;
    link.line.FlushOutput();
    link.line.FlushInput();
    const Frame request = EncodeBlockRequest(block.command, block.start, block.flag);
    std::copy(request.begin(), request.end(), link.szWriteBuf.begin());
    exchange.Write(bytes);
    ShowStatus(link, "Waiting for Data[" + size + "] ...");

    // A block too long is an answer all the same: all that waits is taken.
    const Reply reply = exchange.Wait();
    if (reply.came()) {
        TakeReply(link, reply.bytes, bytes);
    } else if (reply.outcome != ReplyOutcome::CalledOff) {
        // After a time-out the words are taken all the same: what came, then
        // what the receive buffer held before.
        link.szStatus = reply.outcome == ReplyOutcome::TimedOut
                            ? "Timeout-RS-232 while reading " + size + " data-words!"
                            : NoReply(link, "Port is not open");  // the device is gone
        ReportNoReply(link, link.szStatus);
        link.nBytesR = link.line.ReadWaiting(link.szReadBuf);
    }
    if (link.nBytesR == bytes)
        link.szStatus = "Data[" + size + "] block received!";
    for (int i = 0; i < block.words; ++i)
        adcbuf[static_cast<std::size_t>(block.start + i)] = ReadWord(link.szReadBuf, 2 * static_cast<std::size_t>(i));
    ShowStatus(link);
}

}  // namespace

int ReadData64(LinkState& link, int start, int flag, VideoSamples& adcbuf)
{
    const int first = std::clamp(start, 0, 192);  // the block must stay inside the line
    ReadBlock(link, {cmd::Data64, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(flag), 64}, adcbuf);
    return 1;
}

int ReadData256(LinkState& link, VideoSamples& adcbuf)
{
    ReadBlock(link, {cmd::Data256OrReset, 0, 0, 256}, adcbuf);
    return 1;
}

}  // namespace tarnov
