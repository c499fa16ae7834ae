// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_state.h"

#include "link/receive_path.h"
#include "platform/io/com_services.h"

namespace tarnov {

// Connects the line owner's callbacks to the shared link state and turns what happens on the line
// into status texts and activity events. Both sinks are optional and get nothing while the running
// action is called off, though SetStatus still writes szStatus. For a wait that failed, GiveUp
// chooses the text and reports the event, but leaves showing the text to its caller.
LinkState::LinkState()
{
    line.onFrameIn = [this] { rx_flag = 1; };
    line.onAnswered = [this] { ReportActivity(*this, LinkEvent::Answered); };
    line.onUnclaimedFrame = [this](const Bytes& frame) { TakeReply(*this, frame, kFrameSize); };
}

void ShowStatus(LinkState& link, const std::string& text)
{
    // shownStatus changes only when the sink gets the text, so ShowStatusIfNew still counts a
    // suppressed text as new.
    if (link.statusSink && !link.line.CalledOff()) {
        link.shownStatus = text;
        link.statusSink(text);
    }
}

void ShowStatus(LinkState& link)
{
    ShowStatus(link, link.szStatus);
}

void ShowStatusIfNew(LinkState& link)
{
    if (link.szStatus != link.shownStatus)
        ShowStatus(link);
}

void SetStatus(LinkState& link, const std::string& text)
{
    link.szStatus = text;
    ShowStatus(link);
}

std::string LostPortText(const LinkState& link)
{
    const std::string reason = platform::LostReason(link.line.com());
    if (reason.empty())
        return {};
    const LostPortWording& wording = link.lostPortWording;
    const std::string device = platform::ComDevice(link.line.com());
    // Port 3 with the default wording gives "Port 3 (device) lost: reason - pick a port to go on".
    std::string text = wording.byNumber ? "Port " + std::to_string(link.line.com()) + " (" + device + ")" : device;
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
    if (link.activitySink && !link.line.CalledOff())
        link.activitySink(event, text);
}

void ReportNoReply(LinkState& link, const std::string& shown)
{
    // A closed port counts as PortFailed even if it was not lost and shown is the plain time-out
    // text.
    ReportActivity(link, link.line.IsOpen() ? LinkEvent::TimedOut : LinkEvent::PortFailed, shown);
}

std::string GiveUp(LinkState& link, const std::string& timeoutText)
{
    // Returning szStatus keeps it unchanged when the caller assigns the result back to it.
    if (link.line.CalledOff())
        return link.szStatus;  // the port it was for is left: nothing to tell
    std::string text = NoReply(link, timeoutText);
    ReportNoReply(link, text);
    return text;
}

void ShowPortLost(LinkState& link)
{
    SetStatus(link, LostPortText(link));
    ReportActivity(link, LinkEvent::PortFailed, link.szStatus);
}

}  // namespace tarnov
