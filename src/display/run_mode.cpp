// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/run_mode.h"

#include <optional>

#include "display/live_mode.h"
#include "files/export_measurement_log.h"
#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {
namespace {

bool Stopped(const LiveContext& live)
{
    return live.stopFlag != 0;
}

// Each request carries the current parameter set. None goes out once the
// live mode is asked to stop, also while it waited for the line: request is
// then left empty.
void RequestMeasurement(LiveContext& live, std::optional<Exchange>& request)
{
    auto& link = live.link;
    request.emplace(link);
    if (Stopped(live)) {
        request.reset();
        return;
    }
    link.pp = CopyVarsToPP(live.params, live.sensor.softversion);
    FlushQueues(link);
    link.rx_flag = 0;
    FillTxBuf(link, cmd::Measurement, link.pp);
    live.log.RequestSent();
    request->Write();
}

// Actions pressed while the reply was due run now, in the order pressed,
// after it was drawn and before the next request.
void RunWaitingActions(LiveContext& live, bool measured)
{
    if (measured)
        live.view.ShowMeasurement();
    live.link.line.RunWaiting();
}

}  // namespace

void PushRUN(LiveContext& live)
{
    auto& link = live.link;
    live.view.Enter(LiveMode::Run);

    live.stopFlag = 0;
    GarbledInRow garbled;
    std::optional<Exchange> request;
    RequestMeasurement(live, request);
    if (request && link.nBytesW == kFrameSize)
        ShowStatus(link, "Line Ok!");

    while (request) {
        // Sleeps until the reply, the time-out, a lost port or Stop; actions
        // pressed meanwhile wait for the line.
        const Reply reply = request->Wait([&live] { return Stopped(live); });
        request.reset();
        if (!reply.came()) {
            if (reply.outcome != ReplyOutcome::CalledOff)
                ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
            break;
        }
        if (Stopped(live))
            break;  // the reply to the last request is not drawn
        const bool measured = TakeMeasurementReply(live, reply.bytes, garbled);
        const bool actionsWait = link.line.ActionsWaiting();
        if (actionsWait)
            RunWaitingActions(live, measured);
        // The next request goes out first: the line carries it while the
        // reply is drawn.
        RequestMeasurement(live, request);
        if (measured && !actionsWait)
            live.view.ShowMeasurement();
    }

    // The reply still due is not drawn; the flush waits for it, so that none
    // of it is left for the next exchange.
    live.stopFlag = 1;
    link.rx_flag = 0;
    FlushQueues(link);
    live.view.Leave();
}

int CC_BTNRun(LiveContext& live, ControlEvent event)
{
    if (event == ControlEvent::Commit)
        PushRUN(live);
    return 0;
}

int CC_BTNStop(LiveContext& live, ControlEvent event)
{
    if (event != ControlEvent::LeftClick)
        return 0;
    live.stopFlag = 1;
    live.view.AllowStart();
    return 0;
}

}  // namespace tarnov
