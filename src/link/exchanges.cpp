#include "link/exchanges.h"

#include "link/frame.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"

namespace tarnov {
namespace {

constexpr const char* kTimeoutText = "Timeout-RS-232...";

}  // namespace

int CheckComLine(LinkState& link, const Packet& request)
{
    link.pp = request;
    FillTxBuf(link, cmd::LineCheck, link.pp);
    platform::FlushOutQ(link.com);
    platform::FlushInQ(link.com);
    link.rx_flag = 0;
    WriteRequest(link);

    int result = 0;
    if (WaitForReply(link)) {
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
    if (target == RAM)
        link.order = cmd::GetRam;
    else if (target == EEPROM)
        link.order = cmd::GetEeprom;

    link.pp = request;
    platform::FlushInQ(link.com);
    platform::FlushOutQ(link.com);
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    link.rx_flag = 0;
    if (WriteRequest(link) == kFrameSize)
        ShowStatus(link, "Waiting for parameter-frame ...");

    if (!WaitForReply(link)) {
        link.szStatus = GiveUp(link, kTimeoutText);
        return false;
    }
    GetRxBuf(link, PNUM);
    link.szStatus = "Parameter-frame received! - Line Ok!";
    return true;
}

void SendParameterSet(LinkState& link, int target, const Packet& words)
{
    link.sync = kRequestSync;
    link.order = target == EEPROM ? cmd::SendEeprom : cmd::SendRam;
    link.pp = words;
    FillTxBuf(link, static_cast<std::uint16_t>(link.order), link.pp);
    if (WriteRequest(link) == kFrameSize)
        ShowStatus(link, "Line Ok!");
}

bool RequestHardwareDescription(LinkState& link)
{
    FillTxBuf(link, cmd::Hardware, link.pp);
    platform::FlushOutQ(link.com);
    platform::FlushInQ(link.com);
    link.rx_flag = 0;
    WriteRequest(link);
    if (WaitForReply(link))
        return true;
    link.szStatus = GiveUp(link, kTimeoutText);
    return false;
}

}  // namespace tarnov
