// SPDX-License-Identifier: GPL-3.0-or-later
// Video mode: measurement and CCD video line, cycle after cycle, until stopped.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct LiveContext;

// Commit: runs video mode; returns when it has ended.
int CC_BTNVideo(LiveContext& live, ControlEvent event);

}  // namespace tarnov
