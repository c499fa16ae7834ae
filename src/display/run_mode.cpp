#include "display/run_mode.h"

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/live_mode.h"
#include "display/raw_strip_chart.h"
#include "link/frame.h"
#include "link/receive_path.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

// Each request carries the current parameter set.
void RequestMeasurement(Program& p)
{
    auto& link = p.link;
    FlushQueues(link);
    link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    FillTxBuf(link, cmd::Measurement, link.pp);
    link.rx_flag = 0;
    link.tstart = platform::Timer();
    WriteRequest(link);
}

// The reply leaves pp (and its target the parameter set) before the next
// request refills pp from the parameter set.
void TakeReply(Program& p)
{
    CopyMeasurement(p.link.pp, p.measurement, p.params);
    p.measurementLog.Record(p.measurement);
    p.link.graphrefresh = 0;
}

void DrawMeasurement(Program& p)
{
    PlotVIDEOBarGraph(p);
    PlotRAWGraphX8(p);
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

    link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    FlushQueues(link);
    link.rx_flag = 0;
    FillTxBuf(link, cmd::Measurement, link.pp);
    if (WriteRequest(link) == kFrameSize)
        ShowStatus(link, "Line Ok!");
    link.tstart = platform::Timer();
    p.stop_flag = 0;
    link.graphrefresh = 0;

    do {
        // The next request goes out first: the line carries it while the
        // reply is drawn.
        const bool replied = link.graphrefresh == 1;
        if (replied)
            TakeReply(p);
        if (link.rx_flag == 1)
            RequestMeasurement(p);
        if (replied)
            DrawMeasurement(p);
        link.tdiff = platform::Timer() - link.tstart;
        if (link.tdiff > TIMEOUT) {
            ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
            p.stop_flag = 1;
            break;
        }
        // Sleeps until the reply, a user action or the time-out.
        platform::WaitForSystemEvents(link.tstart + TIMEOUT);
    } while (p.stop_flag == 0);

    link.rx_flag = 0;
    FlushQueues(link);
    link.graphrefresh = 0;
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
