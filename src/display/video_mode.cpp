// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/video_mode.h"

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/graph_freeze.h"
#include "display/live_mode.h"
#include "display/video_curve.h"
#include "link/data_blocks.h"
#include "model/frame.h"
#include "link/exchange.h"
#include "link/receive_path.h"
#include "platform/io/events.h"

namespace tarnov {
namespace {

// Boards 0 and 100 send their line in four quarters; the others in one block.
bool ReadsQuarters(std::uint16_t pcbtype)
{
    return pcbtype == 0 || pcbtype == 100;
}

bool Stopped(const Program& p)
{
    return p.stop_flag != 0;
}

// The line in blocks; none is asked for once the live mode is asked to stop.
// False when stopped before the whole line was asked for.
bool ReadVideoLine(Program& p)
{
    auto& link = p.link;
    RemoveReceiveCallback(link);
    FlushQueues(link);
    bool whole = true;
    if (ReadsQuarters(p.sensor.pcbtype)) {
        for (const int start : {0, 64, 128, 192}) {
            if (Stopped(p)) {
                whole = false;
                break;
            }
            ReadData64(link, start, start == 192 ? 1 : 0, p.video.adcbuf);
        }
    } else if (Stopped(p)) {
        whole = false;
    } else {
        ReadData256(link, p.video.adcbuf);
    }
    InstallReceiveCallback(link);
    return whole;
}

// The measurement request of a cycle and its reply, taken; false when the
// live mode ends (no reply, or stopped) or the reply was garbled.
bool Measure(Program& p, GarbledInRow& garbled)
{
    auto& link = p.link;
    Exchange request(link);
    if (Stopped(p))
        return false;
    FlushQueues(link);
    link.rx_flag = 0;
    // Unlike run mode, the request carries pp as it stands: the last reply's words.
    FillTxBuf(link, cmd::Measurement, link.pp);
    request.Write();
    const Reply reply = request.Wait([&p] { return Stopped(p); });
    if (!reply.came()) {
        if (reply.outcome != ReplyOutcome::CalledOff)
            ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
        p.stop_flag = 1;
        return false;
    }
    if (Stopped(p))
        return false;  // the reply to the last request is not drawn
    return TakeMeasurementReply(p, reply.bytes, garbled);
}

// One cycle: the measurement, the video line, both drawn; then the actions
// pressed meanwhile, in the order pressed, before the next cycle's request.
// A garbled measurement reply skips the line.
void RunCycle(Program& p, GarbledInRow& garbled)
{
    if (Measure(p, garbled) && ReadVideoLine(p)) {
        PlotVIDEOBarGraph(p);
        if (!p.graphFreeze.HoldsBack(LiveGraph::VideoCurve))
            PlotVIDEOCurve(p, p.video.adcbuf, p.sensor.xArray8);
    }
    if (!Stopped(p))
        p.link.line.RunWaiting();
}

}  // namespace

int CC_BTNVideo(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    auto& m = p.main();
    m.STRIPRaw->hide();
    m.GRAPHVideo->show();
    EnterLiveMode(p);
    SelectRamTarget(p);
    m.GRAPHVideo->SetAxisScalingMode(platform::GraphAxis::X, 1, p.sensor.ccdvirtpixel);
    p.stop_flag = 0;

    GarbledInRow garbled;
    do {
        RunCycle(p, garbled);
        platform::ProcessSystemEvents();
    } while (p.stop_flag == 0);

    LeaveLiveMode(p);
    InstallReceiveCallback(p.link);
    p.link.line.TakeLine();  // the reply still due is nobody's; none of it is left for the next exchange
    p.link.line.FlushOutput();
    p.link.line.FlushInput();
    return 0;
}

}  // namespace tarnov
