// SPDX-License-Identifier: GPL-3.0-or-later
// What run mode and video mode share: how they take a measurement reply.
#pragma once

#include "display/live_context.h"

namespace tarnov {

// Garbled measurement replies one after the other in a live mode; the
// first of a run of them is told on the status line.
struct GarbledInRow {
    int count = 0;
};

// Takes a measurement reply into pp (as every frame lands there). When it is
// the measurement asked for, decodes it into the measurement values (and
// tVal), records it and hands it to the measurement sinks: true. A garbled
// one (another sync word or echo: noise on the line) is none of that; it is
// counted and told, and false is returned, so that nothing draws it.
bool TakeMeasurementReply(LiveContext& live, const Bytes& reply, GarbledInRow& garbled);

}  // namespace tarnov
