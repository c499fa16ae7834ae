// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/video_mode.h"

#include "display/live_mode.h"
#include "files/export_measurement_log.h"
#include "link/data_blocks.h"
#include "link/exchange.h"
#include "link/receive_path.h"
#include "model/frame.h"
#include "platform/io/events.h"

namespace tarnov {
namespace {

// Boards 0 and 100 send their line in four quarters; the others in one block.
bool ReadsQuarters(std::uint16_t pcbtype)
{
    return pcbtype == 0 || pcbtype == 100;
}

bool Stopped(const LiveContext& live)
{
    return live.stopFlag != 0;
}

// The line in blocks; none is asked for once the live mode is asked to stop.
// False when stopped before the whole line was asked for.
bool ReadVideoLine(LiveContext& live)
{
    auto& link = live.link;
    RemoveReceiveCallback(link);
    FlushQueues(link);
    bool whole = true;
    if (ReadsQuarters(live.sensor.pcbtype)) {
        for (const int start : {0, 64, 128, 192}) {
            if (Stopped(live)) {
                whole = false;
                break;
            }
            ReadData64(link, start, start == 192 ? 1 : 0, live.video.adcbuf);
        }
    } else if (Stopped(live)) {
        whole = false;
    } else {
        ReadData256(link, live.video.adcbuf);
    }
    InstallReceiveCallback(link);
    return whole;
}

// The measurement request of a cycle and its reply, taken; false when the
// live mode ends (no reply, or stopped) or the reply was garbled.
bool Measure(LiveContext& live, GarbledInRow& garbled)
{
    auto& link = live.link;
    Exchange request(link);
    if (Stopped(live))
        return false;
    FlushQueues(link);
    link.rx_flag = 0;
    // Unlike run mode, the request carries pp as it stands: the last reply's words.
    FillTxBuf(link, cmd::Measurement, link.pp);
    live.log.RequestSent();
    request.Write();
    const Reply reply = request.Wait([&live] { return Stopped(live); });
    if (!reply.came()) {
        if (reply.outcome != ReplyOutcome::CalledOff)
            ShowStatus(link, GiveUp(link, "Timeout RS232-Line!"));
        live.stopFlag = 1;
        return false;
    }
    if (Stopped(live))
        return false;  // the reply to the last request is not drawn
    return TakeMeasurementReply(live, reply.bytes, garbled);
}

// One cycle: the measurement, the video line, both drawn; then the actions
// pressed meanwhile, in the order pressed, before the next cycle's request.
// A garbled measurement reply skips the line.
void RunCycle(LiveContext& live, GarbledInRow& garbled)
{
    if (Measure(live, garbled) && ReadVideoLine(live)) {
        live.view.ShowVideoCycle();
    }
    if (!Stopped(live))
        live.link.line.RunWaiting();
}

}  // namespace

int CC_BTNVideo(LiveContext& live, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    live.view.Enter(LiveMode::Video);
    live.stopFlag = 0;

    GarbledInRow garbled;
    do {
        RunCycle(live, garbled);
        platform::ProcessSystemEvents();
    } while (live.stopFlag == 0);

    live.view.Leave();
    InstallReceiveCallback(live.link);
    live.link.line.TakeLine();  // the reply still due is nobody's; none of it is left for the next exchange
    live.link.line.FlushOutput();
    live.link.line.FlushInput();
    return 0;
}

}  // namespace tarnov
