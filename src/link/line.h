// SPDX-License-Identifier: GPL-3.0-or-later
// One exchange at a time on the line. The sensor answers one request after
// the other and has no room for a request that comes while it still owes a
// reply, so every exchange takes the line first: it sleeps in the event loop
// while a reply is due, until that reply is in whole or its time limit has
// passed. Exchanges nest (an action pressed inside a live mode's wait runs
// inside it), so the reply that comes goes to the exchange that asked for
// it and is kept there until that exchange looks; a frame that nobody waits
// for lands in pp, as every frame once did.
//
// A live mode's measurement that has come is handed over to the live mode
// before another exchange gets the line: the action then runs as if pressed
// after the measurement was taken and drawn, and its own reply never reaches
// the readouts, the graphs or tVal.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "link/link_state.h"

namespace tarnov {

// Sleeps in the event loop until no reply is due on the line: it has come
// (and is kept for its exchange), its time limit has passed, or the port is
// closed; then hands over a live mode's measurement not yet taken. Returns
// at once, processing nothing, when the line is free.
void TakeLine(LinkState& link);

// Takes the reply due when all its bytes wait in the input queue; the
// receive callback and every wait call it. A frame: its 36 bytes (the rest
// is discarded); a block or text: all that waits.
void CollectReply(LinkState& link);

// One request and its reply, as the requester sees them. Made first, before
// the exchange flushes or touches pp and the transmit buffer: making it
// takes the line. A reply not taken is forgotten with it; one still due then
// stays due (the line waits for it) and, a frame, lands in pp when it comes.
class Exchange {
public:
    // What a live mode does with its reply when another exchange takes the
    // line before the live loop has taken it; the reply is then in szReadBuf
    // and pp.
    using HandOver = std::function<void()>;

    explicit Exchange(LinkState& link);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Writes the request in szWriteBuf (nBytesW the count, tstart its time).
    // From then a reply of replyBytes is due within limit seconds.
    int Write(int replyBytes = kFrameSize, double limit = TIMEOUT, HandOver handOver = {});

    // Whether the whole reply has come (collects it when it waits).
    bool Replied();

    // Whether the time limit has passed.
    bool Expired() const;
    double Deadline() const { return deadline_; }

    // Sleeps in the event loop until the reply has come, the limit has passed
    // or the port has closed; tdiff tells how long it waited. A reply taken
    // in the last event processing counts, even past the limit.
    bool Wait();

    // Puts the reply into szReadBuf (nBytesR its length); a frame is also
    // decoded into pp.
    void Take();

    // Whether another exchange took the line first and the reply was handed over.
    bool HandedOver() const { return handedOver_; }

private:
    friend void TakeLine(LinkState& link);
    friend void CollectReply(LinkState& link);
    void Receive(std::vector<std::uint8_t> reply);
    void RunHandOver();

    LinkState& link_;
    double start_ = 0.0;
    double deadline_ = 0.0;
    int replyBytes_ = kFrameSize;
    HandOver handOver_;
    bool handedOver_ = false;
    bool replied_ = false;
    std::vector<std::uint8_t> reply_;
};

}  // namespace tarnov
