// What run mode and video mode share: the buttons they dim while they run.
#pragma once

namespace tarnov {

struct Program;

// Dims BTNRun and BTNVideo.
void EnterLiveMode(Program& p);

// Enables BTNRun, BTNVideo and BTNGroup3.
void LeaveLiveMode(Program& p);

}  // namespace tarnov
