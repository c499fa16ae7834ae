#include "link/link_state.h"

#include "platform/io/com_services.h"

namespace tarnov {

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
    return "Port " + std::to_string(link.com) + " (" + platform::ComDevice(link.com) + ") lost: " + reason +
           " - pick a port to go on";
}

std::string NoReply(const LinkState& link, const std::string& timeoutText)
{
    const std::string lost = LostPortText(link);
    return lost.empty() ? timeoutText : lost;
}

}  // namespace tarnov
