// SPDX-License-Identifier: GPL-3.0-or-later
// GET and SEND of the parameter set, and the storage-target radio buttons.
#pragma once

#include "model/control_event.h"

namespace tarnov {

struct Program;

// Reads the parameter set from target (RAM or EEPROM; nothing is sent for
// DATFILE) and shows it on both panels, whatever the sensor answered.
void PushGET(Program& p, int target);

// What a GET shows: the parameter set from pp when its reply came, both
// panels and the status line in any case.
void ShowGetOutcome(Program& p, bool came);

int CC_BTNGet(Program& p, ControlEvent event);   // commit
int CC_BTNSend(Program& p, ControlEvent event);  // left click
int CC_RBTRam(Program& p, ControlEvent event);   // value changed
int CC_RBTEeprom(Program& p, ControlEvent event);
int CC_RBTFile(Program& p, ControlEvent event);

// Selects RBTRam alone and makes RAM the target (the live modes do this).
void SelectRamTarget(Program& p);

}  // namespace tarnov
