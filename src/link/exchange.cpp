// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/exchange.h"

#include <span>
#include <utility>


namespace tarnov {
namespace {

// Carries one request and its reply over the shared line. Construction takes the line, a write
// sends the frame already in szWriteBuf and registers what is due, and Wait alternates between
// collecting and sleeping until one of four outcomes ends it. The reply arrives through Receive,
// which sets replied_.
std::span<const std::uint8_t> RequestFrame(const LinkState& link)
{
    return std::span(link.szWriteBuf.data(), kFrameSize);
}

}  // namespace

Exchange::Exchange(LinkState& link) : link_(link)
{
    link_.line.TakeLine();
}

Exchange::~Exchange()
{
    // The due entry given to Write holds this pointer, so the line must drop it before the object
    // dies.
    link_.line.Forget(this);
}

int Exchange::Write(int replyBytes)
{
    return WriteDue(replyBytes, link_.line.replyLimit);
}

int Exchange::Write(int replyBytes, double limit)
{
    return WriteDue(replyBytes, limit);
}

int Exchange::WriteDue(int replyBytes, double limit)
{
    replied_ = false;
    reply_.clear();
    start_ = link_.line.Now();
    deadline_ = start_ + limit;
    link_.tstart = start_;
    link_.nBytesW = link_.line.Write(RequestFrame(link_), {deadline_, replyBytes, this, false});
    return link_.nBytesW;
}

int Exchange::WriteSend()
{
    start_ = link_.line.Now();
    const LineOwner::Due due = link_.line.SendDue(start_);
    deadline_ = due.deadline;
    link_.tstart = start_;
    link_.nBytesW = link_.line.Write(RequestFrame(link_), due);
    return link_.nBytesW;
}

bool Exchange::Replied()
{
    if (!replied_)
        link_.line.Collect();
    return replied_;
}

bool Exchange::Expired() const
{
    return link_.line.Now() > deadline_;
}

Reply Exchange::Wait(const std::function<bool()>& callOff)
{
    for (;;) {
        const bool replied = Replied();
        // Set on every pass ahead of the returns, so each outcome leaves the time waited.
        link_.tdiff = link_.line.Now() - start_;
        // The bytes are moved out while replied_ stays true, so call Wait once per write: a second
        // call would still say Came, without them.
        if (replied)
            return {ReplyOutcome::Came, std::move(reply_)};
        if (link_.line.CalledOff() || (callOff && callOff()))
            return {ReplyOutcome::CalledOff, {}};
        if (!link_.line.IsOpen())
            return {ReplyOutcome::PortGone, {}};  // a closed port answers nothing
        if (Expired()) {
            link_.line.TimedOut(this);
            return {ReplyOutcome::TimedOut, {}};
        }
        link_.line.SleepUntil(deadline_);
    }
}

void Exchange::Receive(Bytes reply)
{
    reply_ = std::move(reply);
    replied_ = true;
}

}  // namespace tarnov
