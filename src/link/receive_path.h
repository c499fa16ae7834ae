// Frames on the port: building and writing a request, the receive callback
// that decodes every 36-byte reply into the packet, and the wait for it.
#pragma once

#include <cstdint>

#include "link/link_state.h"

namespace tarnov {

// Builds the request frame for command from words in szWriteBuf.
void FillTxBuf(LinkState& link, std::uint16_t command, const Packet& words);

// Writes the 36 bytes of szWriteBuf; nBytesW = the count written.
int WriteRequest(LinkState& link);

// Decodes count words of szReadBuf into pp.
void GetRxBuf(LinkState& link, int count);

// The receive callback: data is the LinkState. On the receive-count event it
// reads 36 bytes, decodes them into pp, raises rx_flag and graphrefresh,
// discards whatever else waits and reports the answer.
void RX_Receive_Function(int port, int events, void* data);

void InstallReceiveCallback(LinkState& link);
void RemoveReceiveCallback(LinkState& link);

void FlushQueues(LinkState& link);  // input queue, then output queue

// The wait for a reply frame: sleeps in the event loop until the receive
// callback has raised rx_flag or limit seconds have passed since the wait
// began (tstart). A reply decoded in the last event processing counts, even
// past the limit. Returns true when the reply came.
bool WaitForReply(LinkState& link, double limit = TIMEOUT);

}  // namespace tarnov
