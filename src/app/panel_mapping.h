// SPDX-License-Identifier: GPL-3.0-or-later
// Between the panels and the parameter set.
#pragma once

#include "model/parameter_set.h"

namespace tarnov {

struct Program;

// The parameter set as both panels show it now; the parameter set itself is
// left alone.
ParameterSet PanelParameterSet(const Program& p);

// Reads every parameter control of both panels into the parameter set.
void GetPanelValues(Program& p);

// Brings the parameter set into range, shows it on both panels and redraws
// the static parts of the bar graph and the video graph.
void SetPanelValues(Program& p);

// The hardware-mode rule: DROPHardwareMode 1 or 3 dims NEDITTolerance.
void ApplyHardwareModeRule(Program& p);

}  // namespace tarnov
