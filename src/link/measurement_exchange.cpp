#include "link/measurement_exchange.h"

#include "link/frame.h"
#include "link/receive_path.h"

namespace tarnov {

bool RequestOneMeasurement(LinkState& link, const Packet& request)
{
    FlushQueues(link);
    link.pp = request;
    FillTxBuf(link, cmd::Measurement, link.pp);
    link.rx_flag = 0;
    WriteRequest(link);
    if (WaitForReply(link))
        return true;
    link.szStatus = GiveUp(link, "Timeout RS232-Line!");  // the live modes' words for a missing measurement
    return false;
}

}  // namespace tarnov
