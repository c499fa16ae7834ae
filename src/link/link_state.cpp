#include "link/link_state.h"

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

std::string NoReply(const LinkState& link, const std::string& timeoutText)
{
    return link.lostPort.empty() ? timeoutText : link.lostPort;
}

}  // namespace tarnov
