#include "link/sensor_commands.h"

#include "link/frame.h"
#include "link/receive_path.h"

namespace tarnov {
namespace {

constexpr const char* kTimeoutText = "Timeout-RS-232...";
constexpr const char* kWaitingText = "Reset Max/Min values...";  // the calibration shows it too

// Flushes both queues, clears rx_flag and writes command with pp.
void SendRequest(LinkState& link, std::uint16_t command)
{
    FlushQueues(link);
    link.rx_flag = 0;
    link.order = command;
    FillTxBuf(link, command, link.pp);
    WriteRequest(link);
}

bool Wait(LinkState& link, double limit)
{
    if (WaitForReply(link, limit))
        return true;
    SetStatus(link, GiveUp(link, kTimeoutText));
    return false;
}

bool CalibrationCommand(LinkState& link)
{
    SendRequest(link, cmd::Calibration);
    ShowStatus(link, kWaitingText);
    if (!Wait(link, TIMEOUT))
        return false;
    GetRxBuf(link, PNUM);
    return true;
}

}  // namespace

bool RequestCalibration(LinkState& link, std::uint16_t subFunction)
{
    link.pp[0] = subFunction;
    return CalibrationCommand(link);
}

bool StoreCalibration(LinkState& link, std::uint16_t slope, std::uint16_t intersect)
{
    link.pp[0] = calibration::Store;
    link.pp[1] = slope;
    link.pp[2] = intersect;
    return CalibrationCommand(link);
}

bool RequestTeach(LinkState& link)
{
    SendRequest(link, cmd::Teach);
    ShowStatus(link, "New setpoint value teached!");
    return Wait(link, kTeachTimeout);
}

bool RequestAnalogReset(LinkState& link)
{
    SendRequest(link, cmd::Data256OrReset);
    ShowStatus(link, kWaitingText);
    if (!Wait(link, TIMEOUT))
        return false;
    SetStatus(link, "Reset of analog-output Max/Min OK!");
    return true;
}

}  // namespace tarnov
