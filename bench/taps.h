// SPDX-License-Identifier: GPL-3.0-or-later
// Taps on the program's link that tell the bench when something happened,
// without changing what the program does: each passes the event on to the
// program's own handler first.
#pragma once

#include <functional>
#include <string>

#include "link/link_state.h"

namespace tarnov::bench {

// Calls onReply for every frame the receive callback decodes, while it
// lives; then the program's own receive callback is installed again.
// Video mode reinstalls the program's callback, and so removes the tap.
class ReplyTap {
public:
    ReplyTap(LinkState& link, std::function<void()> onReply);
    ~ReplyTap();
    ReplyTap(const ReplyTap&) = delete;
    ReplyTap& operator=(const ReplyTap&) = delete;

private:
    static void OnReceive(int port, int events, void* data);

    LinkState& link_;
    std::function<void()> onReply_;
};

// Calls onShown whenever the status line shows exactly text, while it lives.
class StatusTap {
public:
    StatusTap(LinkState& link, const std::string& text, std::function<void()> onShown);
    ~StatusTap();
    StatusTap(const StatusTap&) = delete;
    StatusTap& operator=(const StatusTap&) = delete;

private:
    LinkState& link_;
    std::function<void(const std::string&)> shown_;
};

}  // namespace tarnov::bench
