// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/sensor_commands.h"

#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {
namespace {

// Each command holds one Exchange from before the flush until the reply is taken or given up, so
// sending and waiting share it. A public function sets the words of pp its command needs,
// SendRequest builds the frame from the whole of pp, and Wait hands the reply to TakeReply, which
// decodes a frame over the same pp.
constexpr const char* kTimeoutText = "Timeout-RS-232...";
constexpr const char* kWaitingText = "Reset Max/Min values...";  // the calibration shows it too

// Flushes both queues, clears rx_flag and writes command with pp.
void SendRequest(LinkState& link, Exchange& exchange, std::uint16_t command, double limit)
{
    FlushQueues(link);
    // Cleared after the flush, because the flush may collect a reply still due, and a frame taken
    // then raises rx_flag.
    link.rx_flag = 0;
    link.order = command;
    FillTxBuf(link, command, link.pp);
    exchange.Write(kFrameSize, limit);
}

bool Wait(LinkState& link, Exchange& exchange)
{
    const Reply reply = exchange.Wait();
    if (reply.came()) {
        TakeReply(link, reply.bytes);
        return true;
    }
    SetStatus(link, GiveUp(link, kTimeoutText));
    return false;
}

// The request carries pp with the sub-function in word 0.
bool CalibrationCommand(LinkState& link, Exchange& exchange)
{
    SendRequest(link, exchange, cmd::Calibration, link.line.replyLimit);
    ShowStatus(link, kWaitingText);
    return Wait(link, exchange);
}

}  // namespace

bool RequestCalibration(LinkState& link, std::uint16_t subFunction)
{
    Exchange exchange(link);
    // Words 1 to 15 go out with whatever pp held before, such as the words of an earlier reply.
    link.pp[0] = subFunction;
    return CalibrationCommand(link, exchange);
}

bool StoreCalibration(LinkState& link, std::uint16_t slope, std::uint16_t intersect)
{
    Exchange exchange(link);
    link.pp[0] = calibration::Store;
    link.pp[1] = slope;
    link.pp[2] = intersect;
    return CalibrationCommand(link, exchange);
}

bool RequestTeach(LinkState& link)
{
    Exchange exchange(link);
    SendRequest(link, exchange, cmd::Teach, kTeachTimeout);
    ShowStatus(link, "New setpoint value teached!");
    return Wait(link, exchange);
}

bool RequestAnalogReset(LinkState& link)
{
    Exchange exchange(link);
    SendRequest(link, exchange, cmd::Data256OrReset, link.line.replyLimit);
    ShowStatus(link, kWaitingText);
    if (!Wait(link, exchange))
        return false;
    // Replaces the waiting text only on success; on a timeout the early return keeps the text set
    // in Wait.
    SetStatus(link, "Reset of analog-output Max/Min OK!");
    return true;
}

}  // namespace tarnov
