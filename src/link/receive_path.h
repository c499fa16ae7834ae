// SPDX-License-Identifier: GPL-3.0-or-later
// Frames on the port: building a request, decoding a reply into the packet,
// and the receive callback that hands every reply to the line's owner.
#pragma once

#include <cstdint>

#include "link/link_state.h"

namespace tarnov {

// Builds the request frame for command from words in szWriteBuf.
void FillTxBuf(LinkState& link, std::uint16_t command, const Packet& words);

// Decodes count words of szReadBuf into pp.
void GetRxBuf(LinkState& link, int count);

// Puts a reply of replyBytes expected into szReadBuf (nBytesR its length);
// a frame is also decoded into pp and raises rx_flag. Every reply the link
// keeps goes through here.
void TakeReply(LinkState& link, const Bytes& reply, int replyBytes = kFrameSize);

// The receive callback: data is the LinkState. On the receive-count event
// the line's owner collects the reply due.
void RX_Receive_Function(int port, int events, void* data);

void InstallReceiveCallback(LinkState& link);
void RemoveReceiveCallback(LinkState& link);

// Takes the line (waits for the reply due), then flushes the input queue and
// the output queue.
void FlushQueues(LinkState& link);

}  // namespace tarnov
