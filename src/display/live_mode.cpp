// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/live_mode.h"

#include <cstdio>
#include <string>

#include "app/program.h"
#include "display/graph_descriptions.h"
#include "model/frame.h"
#include "link/receive_path.h"
#include "platform/ui/repaint_pacer.h"

namespace tarnov {
namespace {

std::string GarbledText(const Bytes& reply)
{
    char words[64];
    std::snprintf(words, sizeof words, "sync 0x%04X, echo 0x%04X", FrameSync(reply), FrameCommand(reply));
    return std::string("Garbled reply to a measurement request, not taken (") + words + ")";
}

void ReportGarbled(Program& p, const Bytes& reply, GarbledInRow& garbled)
{
    const std::string text = GarbledText(reply);
    ReportActivity(p.link, LinkEvent::Garbled, text);
    if (garbled.count++ == 0)
        ShowStatus(p.link, text);
}

}  // namespace

void EnterLiveMode(Program& p)
{
    // Every reply changes readouts and graphs; the screen shows them once a frame.
    platform::PaceRepaints(p.panel.get());
    platform::PaceRepaints(p.popup.get());
    p.main().BTNVideo->setEnabled(false);
    p.main().BTNRun->setEnabled(false);
}

bool TakeMeasurementReply(Program& p, const Bytes& reply, GarbledInRow& garbled)
{
    TakeReply(p.link, reply);
    if (!AnswersRequest(reply, cmd::Measurement)) {
        ReportGarbled(p, reply, garbled);
        return false;
    }
    garbled.count = 0;
    CopyMeasurement(p.link.pp, p.measurement, p.params);
    p.measurementLog.Record(p.measurement);
    p.measurementSinks.Give(p.measurement);
    return true;
}

void LeaveLiveMode(Program& p)
{
    p.main().BTNVideo->setEnabled(true);
    p.main().BTNRun->setEnabled(true);
    p.main().BTNGroup3->setEnabled(true);
    DescribeGraphs(p);
}

}  // namespace tarnov
