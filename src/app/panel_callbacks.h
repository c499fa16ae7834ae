// SPDX-License-Identifier: GPL-3.0-or-later
// The callbacks that belong to the panels as a whole: closing them, showing
// POPUP, picking a port, and the hardware-mode rule.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct Program;

// After the port set-up: the hardware-mode rule, and the live tolerance.
void InitGUI(Program& p);

int CC_PANEL(Program& p, ControlEvent event);            // close
int CC_POPUP(Program& p, ControlEvent event);            // close
int CC_TOGGBTN_ParaII(Program& p, ControlEvent event);   // commit
int CC_DROPHardwareMode(Program& p, ControlEvent event); // commit
int CC_DropDCom(Program& p, ControlEvent event);         // commit and value changed

}  // namespace tarnov
