#include "link/firmware_info.h"

#include <algorithm>
#include <span>

#include "link/firmware_text.h"
#include "link/frame.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"
#include "platform/io/timing.h"

namespace tarnov {

int GetVERSIONInfo(LinkState& link, std::uint16_t pcbtype)
{
    RemoveReceiveCallback(link);
    FlushQueues(link);

    FillTxBuf(link, cmd::FirmwareText, link.pp);
    if (WriteRequest(link) == kFrameSize)
        ShowStatus(link, "Waiting for parameter-frame ...");
    ShowStatus(link, "Waiting for firmware info ...");

    link.tstart = platform::Timer();
    int waiting = platform::WaitForInQLen(link.com, kFirmwareTextSize, link.tstart + TIMEOUT);
    link.tdiff = platform::Timer() - link.tstart;
    if (waiting < kFirmwareTextSize)
        link.szStatus = GiveUp(link, "Timeout - reading firmware info!");
    else
        ReportActivity(link, LinkEvent::Answered);
    waiting = std::max(waiting, 0);

    const int toRead = std::min(waiting, kBufferSize);
    link.nBytesR = platform::ComRd(link.com, reinterpret_cast<char*>(link.szReadBuf.data()), toRead);
    if (link.nBytesR == kFirmwareTextSize) {
        const std::span<const std::uint8_t, kFirmwareTextSize> answer(link.szReadBuf.data(),
                                                                      kFirmwareTextSize);
        link.szStatus = DecodeFirmwareText(answer, pcbtype);
    }

    InstallReceiveCallback(link);
    FlushQueues(link);
    link.rx_flag = 0;
    ShowStatus(link);
    return waiting;
}

}  // namespace tarnov
