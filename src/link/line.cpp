// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/line.h"

#include <algorithm>
#include <utility>

#include "link/receive_path.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

// Frames are the replies of 36 bytes; blocks and the firmware text are longer.
bool IsFrame(int bytes)
{
    return bytes == kFrameSize;
}

std::vector<std::uint8_t> ReadReply(LinkState& link, int waiting, bool frame)
{
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(frame ? kFrameSize : std::min(waiting, kBufferSize)));
    const int read = platform::ComRd(link.com, reinterpret_cast<char*>(reply.data()), static_cast<int>(reply.size()));
    reply.resize(static_cast<std::size_t>(std::max(read, 0)));
    if (frame)
        platform::FlushInQ(link.com);  // whatever else waits belongs to no reply
    return reply;
}

void PutIntoReadBuffer(LinkState& link, const std::vector<std::uint8_t>& reply, bool frame)
{
    const std::size_t n = std::min(reply.size(), link.szReadBuf.size());
    std::copy_n(reply.begin(), n, link.szReadBuf.begin());
    link.nBytesR = static_cast<int>(n);
    if (frame)
        GetRxBuf(link, PNUM);
}

}  // namespace

void TakeLine(LinkState& link)
{
    for (;;) {
        CollectReply(link);
        const DueReply& due = link.due;
        if (!due.due || platform::Timer() > due.deadline || !platform::IsComOpen(link.com))
            break;
        platform::WaitForSystemEvents(due.deadline);
    }
    if (link.untaken != nullptr)
        link.untaken->RunHandOver();
}

void CollectReply(LinkState& link)
{
    // With no reply due, a frame that comes anyway (a late one) is taken as
    // every frame was: it lands in pp.
    const DueReply due = link.due.due ? link.due : DueReply{};
    const int waiting = platform::GetInQLen(link.com);
    if (waiting < due.bytes)
        return;
    const bool frame = IsFrame(due.bytes);
    std::vector<std::uint8_t> reply = ReadReply(link, waiting, frame);
    link.due = {};
    if (frame)
        link.rx_flag = 1;
    // The lamp's "Answering" means a reply that was asked for and came
    // whole, a frame with the reply's sync word: a late frame, or bytes of a
    // line that streams noise, tell nothing of the sensor. The exchange takes
    // what came all the same and judges it itself.
    if (due.requester != nullptr && static_cast<int>(reply.size()) >= due.bytes &&
        (!frame || FrameSync(reply) == kReplySync))
        ReportActivity(link, LinkEvent::Answered);
    if (due.requester != nullptr)
        due.requester->Receive(std::move(reply));
    else if (frame)
        PutIntoReadBuffer(link, reply, true);
}

Exchange::Exchange(LinkState& link) : link_(link)
{
    TakeLine(link_);
}

Exchange::~Exchange()
{
    if (link_.due.requester == this)
        link_.due.requester = nullptr;
    if (link_.untaken == this)
        link_.untaken = nullptr;
}

int Exchange::Write(int replyBytes, double limit, HandOver handOver)
{
    replyBytes_ = replyBytes;
    handOver_ = std::move(handOver);
    handedOver_ = false;
    replied_ = false;
    reply_.clear();
    start_ = platform::Timer();
    deadline_ = start_ + limit;
    link_.tstart = start_;
    link_.nBytesW = platform::ComWrt(link_.com, reinterpret_cast<const char*>(link_.szWriteBuf.data()), kFrameSize);
    if (link_.nBytesW > 0)
        link_.due = {true, deadline_, replyBytes_, this};
    return link_.nBytesW;
}

bool Exchange::Replied()
{
    if (!replied_ && link_.due.requester == this)
        CollectReply(link_);
    return replied_;
}

bool Exchange::Expired() const
{
    return platform::Timer() > deadline_;
}

bool Exchange::Wait()
{
    for (;;) {
        const bool replied = Replied();
        link_.tdiff = platform::Timer() - start_;
        if (replied)
            return true;
        if (Expired() || !platform::IsComOpen(link_.com))  // a closed port answers nothing
            return false;
        platform::WaitForSystemEvents(deadline_);
    }
}

void Exchange::Take()
{
    if (link_.untaken == this)
        link_.untaken = nullptr;
    PutIntoReadBuffer(link_, reply_, IsFrame(replyBytes_));
}

void Exchange::Receive(std::vector<std::uint8_t> reply)
{
    reply_ = std::move(reply);
    replied_ = true;
    if (handOver_)
        link_.untaken = this;
}

void Exchange::RunHandOver()
{
    Take();
    handedOver_ = true;
    handOver_();
}

}  // namespace tarnov
