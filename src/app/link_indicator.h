// SPDX-License-Identifier: GPL-3.0-or-later
// The link lamp LEDLink beside the port ring: green while the sensor
// answers, yellow once it has been quiet for a while, red after a time-out, a
// garbled reply or a port error until the next answer, off before any port
// was opened. It
// follows the exchanges the program makes anyway and sends nothing itself.
#pragma once

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <string>

#include "link/link_state.h"

namespace tarnov {

namespace platform {
class StatusLamp;
}

struct Program;

// How long after the last answer the link counts as idle.
inline constexpr std::chrono::milliseconds kLinkIdleTime{3000};

class LinkIndicator {
public:
    enum class State { Off, Answering, Idle, NoAnswer, Garbled, PortError };

    explicit LinkIndicator(platform::StatusLamp* lamp);

    void Take(LinkEvent event, const std::string& text);

    // Replaces kLinkIdleTime; a running idle wait starts anew.
    void SetIdleTime(std::chrono::milliseconds idle);

private:
    void Show(State state);
    QString Explanation() const;

    platform::StatusLamp* lamp_;
    QTimer idle_;  // single shot, started anew by every answer
    State state_ = State::Off;
    std::string lastError_;  // as the status line had it
    std::int64_t timeouts_ = 0;// since the port was opened
    std::int64_t garbled_ = 0; // since the port was opened
};

// Puts a LinkIndicator on PANEL's lamp and lets the link report to it.
void InstallLinkIndicator(Program& p);

}  // namespace tarnov
