// SPDX-License-Identifier: GPL-3.0-or-later
// Frames on the port: building a request, decoding a reply into the packet,
// and the receive callback that hands every reply to the line (link/line.h).
#pragma once

#include <cstdint>

#include "link/link_state.h"

namespace tarnov {

// Builds the request frame for command from words in szWriteBuf.
void FillTxBuf(LinkState& link, std::uint16_t command, const Packet& words);

// Decodes count words of szReadBuf into pp.
void GetRxBuf(LinkState& link, int count);

// The receive callback: data is the LinkState. On the receive-count event it
// collects the reply due (CollectReply): a frame raises rx_flag, the rest of
// the input queue is discarded and the answer reported.
void RX_Receive_Function(int port, int events, void* data);

void InstallReceiveCallback(LinkState& link);
void RemoveReceiveCallback(LinkState& link);

// Takes the line (TakeLine), then flushes the input queue and the output queue.
void FlushQueues(LinkState& link);

}  // namespace tarnov
