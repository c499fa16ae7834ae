// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/measurement_exchange.h"

#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {

// Runs one request from taking the line to its reply or time-out, blocking the caller meanwhile.
bool RequestOneMeasurement(LinkState& link, const Packet& request)
{
    Exchange exchange(link);
    // Must precede the writes to pp and rx_flag: an earlier frame collected here would overwrite
    // both.
    FlushQueues(link);
    link.pp = request;
    FillTxBuf(link, cmd::Measurement, link.pp);
    link.rx_flag = 0;
    exchange.Write();
    const Reply reply = exchange.Wait();
    if (reply.came()) {
        TakeReply(link, reply.bytes);
        return true;
    }
    link.szStatus = GiveUp(link, "Timeout RS232-Line!");  // the live modes' words for a missing measurement
    return false;
}

}  // namespace tarnov
