#include "link/data_blocks.h"

#include <algorithm>
#include <string>

#include "link/frame.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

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
    link.order = block.command;
    platform::FlushOutQ(link.com);
    platform::FlushInQ(link.com);
    const Frame request = EncodeBlockRequest(block.command, block.start, block.flag);
    std::copy(request.begin(), request.end(), link.szWriteBuf.begin());
    WriteRequest(link);
    ShowStatus(link, "Waiting for Data[" + size + "] ...");

    link.tstart = platform::Timer();
    int waiting = 0;
    for (;;) {
        platform::WaitForSystemEvents(link.tstart + TIMEOUT);
        waiting = std::max(platform::GetInQLen(link.com), 0);
        link.tdiff = platform::Timer() - link.tstart;
        if (link.tdiff > TIMEOUT) {
            link.szStatus = "Timeout-RS-232 while reading " + size + " data-words!";
            break;
        }
        if (waiting >= bytes)
            break;
        if (!platform::IsComOpen(link.com)) {  // the device is gone: nothing more will come
            link.szStatus = NoReply(link, "Port is not open");
            break;
        }
    }

    // The outcome as the status line will tell it; a block too long is an answer all the same.
    if (waiting >= bytes)
        ReportActivity(link, LinkEvent::Answered);
    else
        ReportNoReply(link, link.szStatus);

    link.nBytesR = platform::ComRd(link.com, reinterpret_cast<char*>(link.szReadBuf.data()),
                                   std::min(waiting, kBufferSize));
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
