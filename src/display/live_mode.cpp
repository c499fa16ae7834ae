// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/live_mode.h"

#include <cstdio>
#include <string>

#include "files/export_measurement_log.h"
#include "link/receive_path.h"
#include "model/frame.h"

namespace tarnov {
namespace {

std::string GarbledText(const Bytes& reply)
{
    // Even two eight-digit words need only 33 bytes with the terminator.
    char words[64];
    std::snprintf(words, sizeof words, "sync 0x%04X, echo 0x%04X", FrameSync(reply), FrameCommand(reply));
    return std::string("Garbled reply to a measurement request, not taken (") + words + ")";
}

void ReportGarbled(LinkState& link, const Bytes& reply, GarbledInRow& garbled)
{
    const std::string text = GarbledText(reply);
    ReportActivity(link, LinkEvent::Garbled, text);
    // The count is zero only for the first garbled reply since the last good one: three in a row
    // give three activity reports but one status text.
    if (garbled.count++ == 0)
        ShowStatus(link, text);
}

}  // namespace

bool TakeMeasurementReply(LiveContext& live, const Bytes& reply, GarbledInRow& garbled)
{
    TakeReply(live.link, reply);
    if (!AnswersRequest(reply, cmd::Measurement)) {
        ReportGarbled(live.link, reply, garbled);
        return false;
    }
    garbled.count = 0;
    // Decodes from pp, which TakeReply() has filled above; the log and the sinks then get these
    // decoded values, so this must come before both.
    CopyMeasurement(live.link.pp, live.measurement, live.params);
    live.log.Record(live.measurement);
    live.sinks.Give(live.measurement);
    return true;
}

}  // namespace tarnov
