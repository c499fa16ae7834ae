// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_state.h"

#include "platform/io/com_services.h"

namespace tarnov {

// Words the link's status texts and passes texts and events to the two sinks, each of which may be
// unset. NoReply puts LostPortText before the caller's time-out text, and GiveUp also reports the
// event. GiveUp leaves szStatus alone, so its caller decides whether to store or show the text.
void ShowStatus(LinkState& link, const std::string& text)
{
    if (link.statusSink)
        link.statusSink(text);
}

void ShowStatus(LinkState& link)
{
    ShowStatus(link, link.szStatus);
}

void SetStatus(LinkState& link, const std::string& text)
{
    link.szStatus = text;
    ShowStatus(link);
}

std::string LostPortText(const LinkState& link)
{
    const std::string reason = platform::LostReason(link.com);
    if (reason.empty())
        return {};
    const LostPortWording& wording = link.lostPortWording;
    const std::string device = platform::ComDevice(link.com);
    // Port 3 on device COM3 reads "Port 3 (COM3) lost: ..." by number and "COM3 lost: ..."
    // otherwise.
    std::string text = wording.byNumber ? "Port " + std::to_string(link.com) + " (" + device + ")" : device;
    text += " lost: " + reason;
    if (!wording.advice.empty())
        text += " - " + wording.advice;
    return text;
}

std::string NoReply(const LinkState& link, const std::string& timeoutText)
{
    const std::string lost = LostPortText(link);
    return lost.empty() ? timeoutText : lost;
}

void ReportActivity(LinkState& link, LinkEvent event, const std::string& text)
{
    if (link.activitySink)
        link.activitySink(event, text);
}

void ReportNoReply(LinkState& link, const std::string& shown)
{
    ReportActivity(link, platform::IsComOpen(link.com) ? LinkEvent::TimedOut : LinkEvent::PortFailed, shown);
}

std::string GiveUp(LinkState& link, const std::string& timeoutText)
{
    std::string text = NoReply(link, timeoutText);
    ReportNoReply(link, text);
    return text;
}

void ShowPortLost(LinkState& link)
{
    // Comes first because the report passes on the szStatus it fills.
    SetStatus(link, LostPortText(link));
    ReportActivity(link, LinkEvent::PortFailed, link.szStatus);
}

}  // namespace tarnov
