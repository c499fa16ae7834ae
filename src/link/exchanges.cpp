// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/exchanges.h"

#include "link/frame.h"
#include "link/line.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"

namespace tarnov {
namespace {

// Runs request/reply exchanges over the shared LinkState. Each function holds an Exchange for its
// whole length, fills the transmit buffer from link.pp and writes it. Those that expect an answer
// then wait, and take it on success or put the time-out text into szStatus. Old input is flushed
// before such a request, so it cannot pass for the reply.
constexpr const char* kTimeoutText = "Timeout-RS-232...";

}  // namespace

int CheckComLine(LinkState& link, const Packet& request)
{
    Exchange exchange(link);
    link.pp = request;
    FillTxBuf(link, cmd::LineCheck, link.pp);
    platform::FlushOutQ(link.com);
    platform::FlushInQ(link.com);
    link.rx_flag = 0;
    exchange.Write();

    int result = 0;
    if (exchange.Wait()) {
        exchange.Take();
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
    // target has to be RAM or EEPROM; any other value would send the order already in link.
    if (target == RAM)
        link.order = cmd::GetRam;
    else if (target == EEPROM)
        link.order = cmd::GetEeprom;

    link.pp = request;
    platform::FlushInQ(link.com);
    platform::FlushOutQ(link.com);
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    link.rx_flag = 0;
    // A short write only skips this message; the wait below follows all the same.
    if (exchange.Write() == kFrameSize)
        ShowStatus(link, "Waiting for parameter-frame ...");

    if (!exchange.Wait()) {
        link.szStatus = GiveUp(link, kTimeoutText);
        return false;
    }
    exchange.Take();
    link.szStatus = "Parameter-frame received! - Line Ok!";
    return true;
}

void SendParameterSet(LinkState& link, int target, const Packet& words)
{
    // Nobody waits for the sensor's acknowledgement, but the line does: the
    // next request goes out once it is in.
    Exchange exchange(link);
    link.sync = kRequestSync;
    // Any target other than EEPROM is sent to RAM.
    link.order = target == EEPROM ? cmd::SendEeprom : cmd::SendRam;
    link.pp = words;
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    if (exchange.Write() == kFrameSize)
        ShowStatus(link, "Line Ok!");
}

bool RequestHardwareDescription(LinkState& link)
{
    Exchange exchange(link);
    FillTxBuf(link, cmd::Hardware, link.pp);
    platform::FlushOutQ(link.com);
    platform::FlushInQ(link.com);
    link.rx_flag = 0;
    exchange.Write();
    if (exchange.Wait()) {
        exchange.Take();
        return true;
    }
    link.szStatus = GiveUp(link, kTimeoutText);
    return false;
}

}  // namespace tarnov
