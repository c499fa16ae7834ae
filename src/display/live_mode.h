// SPDX-License-Identifier: GPL-3.0-or-later
// What run mode and video mode share: the buttons they dim while they run,
// and how they take a measurement reply.
#pragma once

namespace tarnov {

struct Program;

// Dims BTNRun and BTNVideo.
void EnterLiveMode(Program& p);

// Enables BTNRun, BTNVideo and BTNGroup3.
void LeaveLiveMode(Program& p);

// Decodes the measurement reply in pp into the measurement values (and
// tVal), records it and hands it to the measurement sink.
void TakeMeasurementReply(Program& p);

}  // namespace tarnov
