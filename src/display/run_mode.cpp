// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/run_mode.h"

#include <optional>

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/live_mode.h"
#include "display/raw_strip_chart.h"
#include "link/frame.h"
#include "link/line.h"
#include "link/receive_path.h"
#include "platform/io/events.h"

namespace tarnov {
namespace {

void DrawMeasurement(Program& p)
{
    PlotVIDEOBarGraph(p);
    PlotRAWGraphX8(p);
}

// Each request carries the current parameter set. An action that takes the
// line before the loop has taken the reply gets it taken and drawn first.
int RequestMeasurement(Program& p, std::optional<Exchange>& request)
{
    auto& link = p.link;
    request.reset();
    request.emplace(link);
    link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    FlushQueues(link);
    link.rx_flag = 0;
    FillTxBuf(link, cmd::Measurement, link.pp);
    return request->Write(kFrameSize, TIMEOUT, [&p] {
        TakeMeasurementReply(p);
        DrawMeasurement(p);
    });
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

    std::optional<Exchange> request;
    if (RequestMeasurement(p, request) == kFrameSize)
        ShowStatus(link, "Line Ok!");
    p.stop_flag = 0;

    do {
        if (request->Replied()) {
            const bool fresh = !request->HandedOver();
            if (fresh) {
                request->Take();
                TakeMeasurementReply(p);
            }
            // The next request goes out first: the line carries it while the
            // reply is drawn.
            RequestMeasurement(p, request);
            if (fresh)
                DrawMeasurement(p);
        } else if (request->Expired()) {
            ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
            p.stop_flag = 1;
            break;
        }
        // Sleeps until the reply, a user action or the time-out.
        platform::WaitForSystemEvents(request->Deadline());
    } while (p.stop_flag == 0);

    // The reply still due is not drawn; the flush waits for it, so that none
    // of it is left for the next exchange.
    request.reset();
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
