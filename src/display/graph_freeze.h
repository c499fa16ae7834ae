// SPDX-License-Identifier: GPL-3.0-or-later
// Freezing the graphs while a live mode goes on, so that a transient can be
// looked at: the readouts, the strip chart's history and the measurement log
// keep up; the bar graph, the strip chart and the video curve stay as they
// are. Unfreezing shows the latest data at once.
#pragma once

#include <bitset>

#include "model/control_event.h"

namespace tarnov {

struct DisplayContext;

enum class LiveGraph { BarGraph, StripChart, VideoCurve };

struct GraphFreeze {
    bool frozen = false;
    std::bitset<3> missed;  // live graphs that skipped a draw while frozen

    // True while frozen; notes that graph skips this draw.
    bool HoldsBack(LiveGraph graph)
    {
        if (frozen)
            missed.set(static_cast<std::size_t>(graph));
        return frozen;
    }
};

// BTNFreeze, a toggle (value changed): freezes, or unfreezes and draws the
// latest data into every graph that missed some.
int CC_BTNFreeze(DisplayContext& d, ControlEvent event);

}  // namespace tarnov
