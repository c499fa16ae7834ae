// SPDX-License-Identifier: GPL-3.0-or-later
// While a live mode runs, the graphs' descriptions follow it: renewed with
// its first measurement, then at most once a second while measurements
// come, and when it stops. A screen reader that reads a graph hears what it
// shows now, and is not told of a change with every reply.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace tarnov {

inline constexpr std::chrono::milliseconds kLiveDescriptionInterval{1000};

class LiveDescriptions {
public:
    // describe renews the graphs' descriptions (DescribeGraphs on the panels).
    explicit LiveDescriptions(std::function<void()> describe);

    // A measurement was shown.
    void Measured();
    // The live mode ended: renewed now.
    void Stopped();

private:
    void Renew();

    std::function<void()> describe_;
    QTimer pause_;  // single shot: the second in which no other renewal goes
    bool measuredInPause_ = false;
};

}  // namespace tarnov
