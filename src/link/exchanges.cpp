// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/exchanges.h"

#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {
namespace {

// Each function here runs one command through an Exchange: take the line, fill the transmit buffer
// from pp, write, and, except for SEND, wait for the reply. TakeReply then moves the answer into
// the link's state, while a failed wait goes through GiveUp, whose text becomes szStatus. They
// share pp, order and the buffers of the one LinkState, so a result must be used before the next
// exchange overwrites it.
constexpr const char* kTimeoutText = "Timeout-RS-232...";

}  // namespace

int CheckComLine(LinkState& link, const Packet& request)
{
    // Declared before the flushes because making it waits for a reply still due to an earlier
    // request, which a flush could throw away.
    Exchange exchange(link);
    link.pp = request;
    FillTxBuf(link, cmd::LineCheck, link.pp);
    link.line.FlushOutput();
    link.line.FlushInput();
    link.rx_flag = 0;
    exchange.Write();

    int result = 0;
    const Reply reply = exchange.Wait();
    if (reply.came()) {
        TakeReply(link, reply.bytes);
        // Read from the raw buffer after TakeReply has filled it; pp[0] is overwritten even when
        // the sync word is wrong.
        link.pp[0] = FrameSync(link.szReadBuf);
        if (link.pp[0] == kReplySync) {
            link.szStatus = "Echo Check - Line Ok!";
            result = 1;
        } else {
            link.szStatus = "read error - not sync byte 0xAA!";
        }
    } else {
        link.szStatus = GiveUp(link, kTimeoutText);
    }
    ShowStatus(link);
    return result;
}

bool RequestParameterSet(LinkState& link, int target, const Packet& request)
{
    Exchange exchange(link);
    // Another target leaves link.order as it was, and that earlier command would be sent, so pass
    // only RAM or EEPROM.
    if (target == RAM)
        link.order = cmd::GetRam;
    else if (target == EEPROM)
        link.order = cmd::GetEeprom;

    // pp has to hold the request before FillTxBuf builds the frame from it; a reply later replaces
    // these words.
    link.pp = request;
    link.line.FlushInput();
    link.line.FlushOutput();
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    link.rx_flag = 0;
    if (exchange.Write() == kFrameSize)
        ShowStatus(link, "Waiting for parameter-frame ...");

    const Reply reply = exchange.Wait();
    if (!reply.came()) {
        link.szStatus = GiveUp(link, kTimeoutText);
        return false;
    }
    TakeReply(link, reply.bytes);
    link.szStatus = "Parameter-frame received! - Line Ok!";
    return true;
}

void SendParameterSet(LinkState& link, int target, const Packet& words)
{
    // Nobody waits for the sensor's acknowledgement, but the line does, as
    // long as this sensor is known to send one: the next request goes out
    // once it is in.
    Exchange exchange(link);
    link.sync = kRequestSync;
    // Unlike in RequestParameterSet, any target other than EEPROM means RAM here.
    link.order = target == EEPROM ? cmd::SendEeprom : cmd::SendRam;
    link.pp = words;
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    if (exchange.WriteSend() == kFrameSize)
        ShowStatus(link, "Line Ok!");
}

// The reply stays in szReadBuf for the caller to decode. Its command echo is not checked here, so
// true means only that a whole frame came.
bool RequestHardwareDescription(LinkState& link)
{
    Exchange exchange(link);
    FillTxBuf(link, cmd::Hardware, link.pp);
    link.line.FlushOutput();
    link.line.FlushInput();
    link.rx_flag = 0;
    exchange.Write();
    const Reply reply = exchange.Wait();
    if (reply.came()) {
        TakeReply(link, reply.bytes);
        return true;
    }
    link.szStatus = GiveUp(link, kTimeoutText);
    return false;
}

}  // namespace tarnov
