// SPDX-License-Identifier: GPL-3.0-or-later
// A BinarySwitch is announced as what it does: a group named by the switch
// that holds two radio buttons named by the state texts, one of them
// checked. Qt would announce the segments, tool buttons that can be
// checked, as two independent check boxes.
#pragma once

namespace tarnov::platform {

// Once per program, before the first switch is made; later calls do nothing.
void AnnounceSwitchesAsRadioButtons();

}  // namespace tarnov::platform
