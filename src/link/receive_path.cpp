#include "link/receive_path.h"

#include <algorithm>

#include "link/frame.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

namespace tarnov {

void FillTxBuf(LinkState& link, std::uint16_t command, const Packet& words)
{
    const Frame frame = EncodeFrame(static_cast<std::uint16_t>(link.sync), command, words);
    std::copy(frame.begin(), frame.end(), link.szWriteBuf.begin());
}

int WriteRequest(LinkState& link)
{
    link.nBytesW = platform::ComWrt(link.com, reinterpret_cast<const char*>(link.szWriteBuf.data()),
                                    kFrameSize);
    return link.nBytesW;
}

void GetRxBuf(LinkState& link, int count)
{
    DecodeWords(link.szReadBuf, count, link.pp);
}

void RX_Receive_Function(int /*port*/, int events, void* data)
{
    if ((events & platform::kEventReceiveCount) == 0)
        return;
    auto& link = *static_cast<LinkState*>(data);
    platform::ComRd(link.com, reinterpret_cast<char*>(link.szReadBuf.data()), kFrameSize);
    GetRxBuf(link, PNUM);
    link.rx_flag = 1;
    link.graphrefresh = 1;
    platform::FlushInQ(link.com);
    ReportActivity(link, LinkEvent::Answered);
}

void InstallReceiveCallback(LinkState& link)
{
    platform::InstallComCallback(link.com, eventMask, kNotifyCount, link.sync, RX_Receive_Function,
                                 &link);
}

void RemoveReceiveCallback(LinkState& link)
{
    platform::InstallComCallback(link.com, 0, kNotifyCount, link.sync, nullptr, nullptr);
}

void FlushQueues(LinkState& link)
{
    platform::FlushInQ(link.com);
    platform::FlushOutQ(link.com);
}

bool WaitForReply(LinkState& link, double limit)
{
    link.tstart = platform::Timer();
    for (;;) {
        platform::WaitForSystemEvents(link.tstart + limit);
        link.tdiff = platform::Timer() - link.tstart;
        if (link.rx_flag == 1)
            return true;
        if (link.tdiff > limit || !platform::IsComOpen(link.com))  // a closed port answers nothing
            return false;
    }
}

}  // namespace tarnov
