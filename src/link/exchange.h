// SPDX-License-Identifier: GPL-3.0-or-later
// One request and its reply, as the requester sees them. Made first, before
// the exchange flushes or touches pp and the transmit buffer: making it takes
// the line (link/line_owner.h). The reply comes back by value; TakeReply
// (link/receive_path.h) puts it where the link's state keeps replies.
#pragma once

#include <functional>

#include "link/link_state.h"

namespace tarnov {

enum class ReplyOutcome {
    Came,       // the whole reply is in
    TimedOut,   // its limit passed first
    PortGone,   // the port was lost or is not open: nothing can come
    CalledOff,  // the caller gave up waiting, or another port was picked
};

struct Reply {
    ReplyOutcome outcome = ReplyOutcome::TimedOut;
    Bytes bytes;  // what came: a frame's 36 bytes, or all that waited for a block or a text
    bool came() const { return outcome == ReplyOutcome::Came; }
};

class Exchange {
public:
    explicit Exchange(LinkState& link);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Writes the request frame in szWriteBuf (nBytesW the count, tstart its
    // time). From then a reply of replyBytes is due within the line's reply
    // limit, or within limit.
    int Write(int replyBytes = kFrameSize);
    int Write(int replyBytes, double limit);

    // Writes a SEND, whose answer nobody waits for. The line is free again
    // once the answer is in, or, from a sensor known not to answer SEND, a
    // short guard after the frame has gone out.
    int WriteSend();

    // Whether the whole reply has come (collects it when it waits).
    bool Replied();

    // Whether the time limit has passed.
    bool Expired() const;
    double Deadline() const { return deadline_; }

    // Sleeps in the event loop until the reply has come, its limit has
    // passed, the port has closed, or callOff() holds (asked after every
    // event); tdiff tells how long it waited. A reply taken in the last
    // event processing counts, even past the limit. A reply called off by
    // the caller stays due on the line: the next exchange waits for it.
    Reply Wait(const std::function<bool()>& callOff = {});

private:
    friend class LineOwner;
    void Receive(Bytes reply);
    int WriteDue(int replyBytes, double limit);

    LinkState& link_;
    double start_ = 0.0;
    double deadline_ = 0.0;
    bool replied_ = false;
    Bytes reply_;
};

}  // namespace tarnov
