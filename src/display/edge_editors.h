// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation window and tolerance editors of PANEL. They work in any
// mode, also while a live mode runs.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct DisplayContext;

// Commit: keeps the edge within the usable pixels and moves its cursor.
int CC_NEDITEdgeLeft(DisplayContext& d, ControlEvent event);
int CC_NEDITEdgeRight(DisplayContext& d, ControlEvent event);

// Value changed: mirrors the tolerance into its readout.
int CC_NEDITTolerance(DisplayContext& d, ControlEvent event);

}  // namespace tarnov
