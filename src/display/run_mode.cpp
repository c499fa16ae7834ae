// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/run_mode.h"

#include <optional>

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/live_mode.h"
#include "display/raw_strip_chart.h"
#include "link/exchange.h"
#include "model/frame.h"
#include "link/receive_path.h"

namespace tarnov {
namespace {

void DrawMeasurement(Program& p)
{
    PlotVIDEOBarGraph(p);
    PlotRAWGraphX8(p);
}

bool Stopped(const Program& p)
{
    return p.stop_flag != 0;
}

// Each request carries the current parameter set. None goes out once the
// live mode is asked to stop, also while it waited for the line: request is
// then left empty.
void RequestMeasurement(Program& p, std::optional<Exchange>& request)
{
    auto& link = p.link;
    request.emplace(link);
    if (Stopped(p)) {
        request.reset();
        return;
    }
    link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    FlushQueues(link);
    link.rx_flag = 0;
    FillTxBuf(link, cmd::Measurement, link.pp);
    request->Write();
}

// Actions pressed while the reply was due run now, in the order pressed,
// after it was drawn and before the next request.
void RunWaitingActions(Program& p, bool measured)
{
    if (measured)
        DrawMeasurement(p);
    p.link.line.RunWaiting();
}

}  // namespace

void PushRUN(Program& p)
{
    auto& m = p.main();
    auto& link = p.link;
    m.GRAPHVideo->hide();
    m.STRIPRaw->show();
    EnterLiveMode(p);
    SelectRamTarget(p);

    p.stop_flag = 0;
    GarbledInRow garbled;
    std::optional<Exchange> request;
    RequestMeasurement(p, request);
    if (request && link.nBytesW == kFrameSize)
        ShowStatus(link, "Line Ok!");

    while (request) {
        // Sleeps until the reply, the time-out, a lost port or Stop; actions
        // pressed meanwhile wait for the line.
        const Reply reply = request->Wait([&p] { return Stopped(p); });
        request.reset();
        if (!reply.came()) {
            if (reply.outcome != ReplyOutcome::CalledOff)
                ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
            break;
        }
        if (Stopped(p))
            break;  // the reply to the last request is not drawn
        const bool measured = TakeMeasurementReply(p, reply.bytes, garbled);
        const bool actionsWait = link.line.ActionsWaiting();
        if (actionsWait)
            RunWaitingActions(p, measured);
        // The next request goes out first: the line carries it while the
        // reply is drawn.
        RequestMeasurement(p, request);
        if (measured && !actionsWait)
            DrawMeasurement(p);
    }

    // The reply still due is not drawn; the flush waits for it, so that none
    // of it is left for the next exchange.
    p.stop_flag = 1;
    link.rx_flag = 0;
    FlushQueues(link);
    LeaveLiveMode(p);
}

int CC_BTNRun(Program& p, ControlEvent event)
{
    if (event == ControlEvent::Commit)
        PushRUN(p);
    return 0;
}

int CC_BTNStop(Program& p, ControlEvent event)
{
    if (event != ControlEvent::LeftClick)
        return 0;
    p.stop_flag = 1;
    p.main().BTNRun->setEnabled(true);
    p.main().BTNVideo->setEnabled(true);
    return 0;
}

}  // namespace tarnov
