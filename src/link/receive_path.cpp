// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receive_path.h"

#include <algorithm>

#include "model/frame.h"
#include "platform/io/com_services.h"

namespace tarnov {

void FillTxBuf(LinkState& link, std::uint16_t command, const Packet& words)
{
    const Frame frame = EncodeFrame(static_cast<std::uint16_t>(link.sync), command, words);
    std::copy(frame.begin(), frame.end(), link.szWriteBuf.begin());
}

void GetRxBuf(LinkState& link, int count)
{
    DecodeWords(link.szReadBuf, count, link.pp);
}

void TakeReply(LinkState& link, const Bytes& reply, int replyBytes)
{
    const std::size_t n = std::min(reply.size(), link.szReadBuf.size());
    std::copy_n(reply.begin(), n, link.szReadBuf.begin());
    link.nBytesR = static_cast<int>(n);
    if (replyBytes != kFrameSize)
        return;
    GetRxBuf(link, PNUM);
    link.rx_flag = 1;
}

void RX_Receive_Function(int /*port*/, int events, void* data)
{
    if ((events & platform::kEventReceiveCount) != 0)
        static_cast<LinkState*>(data)->line.Collect();
}

void InstallReceiveCallback(LinkState& link)
{
    platform::InstallComCallback(link.line.com(), eventMask, kNotifyCount, link.sync, RX_Receive_Function, &link);
}

void RemoveReceiveCallback(LinkState& link)
{
    platform::InstallComCallback(link.line.com(), 0, kNotifyCount, link.sync, nullptr, nullptr);
}

void FlushQueues(LinkState& link)
{
    // A request still on its way out (a SEND the port has not written yet)
    // and the reply due are the line's, not leftovers.
    link.line.TakeLine();
    link.line.FlushInput();
    link.line.FlushOutput();
}

}  // namespace tarnov
