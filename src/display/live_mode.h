// SPDX-License-Identifier: GPL-3.0-or-later
// What run mode and video mode share: the buttons they dim while they run,
// and how they take a measurement reply.
#pragma once

#include "link/line_owner.h"

namespace tarnov {

struct Program;

// Dims BTNRun and BTNVideo.
void EnterLiveMode(Program& p);

// Enables BTNRun, BTNVideo and BTNGroup3.
void LeaveLiveMode(Program& p);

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
bool TakeMeasurementReply(Program& p, const Bytes& reply, GarbledInRow& garbled);

}  // namespace tarnov
