// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/taps.h"

#include "link/receive_path.h"
#include "platform/io/com_services.h"

namespace tarnov::bench {

ReplyTap::ReplyTap(LinkState& link, std::function<void()> onReply) : link_(link), onReply_(std::move(onReply))
{
    // The callback gets this as its data, so the tap must keep its address while installed; the
    // deleted copies see to that.
    platform::InstallComCallback(link.line.com(), eventMask, kNotifyCount, link.sync, OnReceive, this);
}

ReplyTap::~ReplyTap()
{
    InstallReceiveCallback(link_);
}

void ReplyTap::OnReceive(int port, int events, void* data)
{
    auto& tap = *static_cast<ReplyTap*>(data);
    RX_Receive_Function(port, events, &tap.link_);
    if ((events & platform::kEventReceiveCount) != 0)
        tap.onReply_();
}

StatusTap::StatusTap(LinkState& link, const std::string& text, std::function<void()> onShown)
    : link_(link), shown_(link.statusSink)
{
    // The sink holds copies and not this, so it never reads the tap itself.
    link.statusSink = [shown = shown_, text, onShown = std::move(onShown)](const std::string& status) {
        if (shown)
            shown(status);
        if (status == text)
            onShown();
    };
}

StatusTap::~StatusTap()
{
    // Puts back the sink found at construction, whatever is set now, so taps on one link must end
    // in reverse order of their making.
    link_.statusSink = shown_;
}

}  // namespace tarnov::bench
