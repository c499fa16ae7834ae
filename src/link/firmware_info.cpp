// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/firmware_info.h"

#include <algorithm>
#include <span>

#include "link/firmware_text.h"
#include "link/frame.h"
#include "link/line.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"
#include "platform/io/timing.h"

namespace tarnov {

// Fetches the firmware text with a blocking wait and decodes it for pcbtype. The receive callback
// is removed first, so the answer stays in the input queue, and installed again on the way out.
// Returns the number of bytes that were waiting, not a success flag.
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
    int waiting = platform::WaitForInQLen(link.com, kFirmwareTextSize, exchange.Deadline());
    link.tdiff = platform::Timer() - link.tstart;
    // A negative count must reach neither the read length nor the caller.
    waiting = std::max(waiting, 0);
    if (exchange.Replied()) {
        exchange.Take();
    } else {
        link.szStatus = GiveUp(link, "Timeout - reading firmware info!");
        link.nBytesR = platform::ComRd(link.com, reinterpret_cast<char*>(link.szReadBuf.data()),
                                       std::min(waiting, kBufferSize));
    }
    // Checked after both branches. With any other length, firmwareText keeps its earlier value and
    // szStatus is not replaced by decoded text.
    if (link.nBytesR == kFirmwareTextSize) {
        const std::span<const std::uint8_t, kFirmwareTextSize> answer(link.szReadBuf.data(),
                                                                      kFirmwareTextSize);
        link.szStatus = DecodeFirmwareText(answer, pcbtype);
        link.firmwareText = link.szStatus;
    }

    InstallReceiveCallback(link);
    FlushQueues(link);
    link.rx_flag = 0;
    ShowStatus(link);
    return waiting;
}

}  // namespace tarnov
