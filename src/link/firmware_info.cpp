// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/firmware_info.h"

#include <algorithm>
#include <span>

#include "link/exchange.h"
#include "link/firmware_text.h"
#include "link/receive_path.h"
#include "model/frame.h"
#include "model/sensor_text.h"

namespace tarnov {

// Reads the firmware text with the receive callback off, then decodes it into szStatus and keeps a
// copy in firmwareText. The exchange is made first, so an earlier reply is settled before the
// callback goes and the queues are flushed. Each path runs on to the end, where the callback is
// put back.
int GetVERSIONInfo(LinkState& link, std::uint16_t pcbtype)
{
    Exchange exchange(link);
    RemoveReceiveCallback(link);
    FlushQueues(link);

    FillTxBuf(link, cmd::FirmwareText, link.pp);
    if (exchange.Write(kFirmwareTextSize) == kFrameSize)
        ShowStatus(link, "Waiting for parameter-frame ...");
    ShowStatus(link, "Waiting for firmware info ...");

    // Blocks on the port: no other callback may run while the text comes.
    int waiting = link.line.WaitForBytes(kFirmwareTextSize, exchange.Deadline());
    link.tdiff = link.line.Now() - link.tstart;
    // A negative count from the wait is returned to the caller as 0.
    waiting = std::max(waiting, 0);
    if (exchange.Replied()) {
        TakeReply(link, exchange.Wait().bytes, kFirmwareTextSize);  // the text is in: Wait returns it at once
    } else {
        link.szStatus = GiveUp(link, "Timeout - reading firmware info!");
        // Takes whatever part of the text did come and sets nBytesR, which decides below whether
        // there is anything to decode.
        link.nBytesR = link.line.ReadWaiting(link.szReadBuf);
    }
    // A shorter answer keeps the time-out status and leaves firmwareText with its former value.
    if (link.nBytesR == kFirmwareTextSize) {
        const std::span<const std::uint8_t, kFirmwareTextSize> answer(link.szReadBuf.data(),
                                                                      kFirmwareTextSize);
        link.szStatus = Cp1252ToUtf8(DecodeFirmwareText(answer, pcbtype));
        link.firmwareText = link.szStatus;
    }

    InstallReceiveCallback(link);
    FlushQueues(link);
    link.rx_flag = 0;
    ShowStatus(link);
    return waiting;
}

}  // namespace tarnov
