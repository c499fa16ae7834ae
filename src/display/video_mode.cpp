// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/video_mode.h"

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/graph_freeze.h"
#include "display/live_mode.h"
#include "display/video_curve.h"
#include "link/data_blocks.h"
#include "link/frame.h"
#include "link/line.h"
#include "link/receive_path.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"

namespace tarnov {
namespace {

// Boards 0 and 100 send their line in four quarters; the others in one block.
bool ReadsQuarters(std::uint16_t pcbtype)
{
    return pcbtype == 0 || pcbtype == 100;
}

void ReadVideoLine(Program& p)
{
    auto& link = p.link;
    RemoveReceiveCallback(link);
    FlushQueues(link);
    if (ReadsQuarters(p.sensor.pcbtype)) {
        ReadData64(link, 0, 0, p.video.adcbuf);
        ReadData64(link, 64, 0, p.video.adcbuf);
        ReadData64(link, 128, 0, p.video.adcbuf);
        ReadData64(link, 192, 1, p.video.adcbuf);
    } else {
        ReadData256(link, p.video.adcbuf);
    }
    InstallReceiveCallback(link);
}

// One cycle; false when the sensor did not answer the measurement request.
bool RunCycle(Program& p)
{
    auto& link = p.link;
    {
        Exchange request(link);
        FlushQueues(link);
        link.rx_flag = 0;
        // Unlike run mode, the request carries pp as it stands: the last reply's words.
        FillTxBuf(link, cmd::Measurement, link.pp);
        request.Write(kFrameSize, TIMEOUT, [&p] { TakeMeasurementReply(p); });
        if (!request.Wait()) {
            ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
            p.stop_flag = 1;
            return false;
        }
        if (!request.HandedOver()) {
            request.Take();
            TakeMeasurementReply(p);
        }
    }
    ReadVideoLine(p);
    PlotVIDEOBarGraph(p);
    if (!p.graphFreeze.HoldsBack(LiveGraph::VideoCurve))
        PlotVIDEOCurve(p, p.video.adcbuf, p.sensor.xArray8);
    return true;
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

    do {
        RunCycle(p);
        platform::ProcessSystemEvents();
    } while (p.stop_flag == 0);

    LeaveLiveMode(p);
    InstallReceiveCallback(p.link);
    TakeLine(p.link);  // a SEND pressed in the last cycle still goes out
    platform::FlushOutQ(p.link.com);
    platform::FlushInQ(p.link.com);
    return 0;
}

}  // namespace tarnov
