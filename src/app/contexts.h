// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's side of the features: each feature works on a
// narrow context of the few things it uses, and these make them from the
// program's parts. Only the app builds contexts; no feature sees Program.
#pragma once

#include "branding/branding.h"
#include "calibration/calibration_context.h"
#include "display/display_context.h"
#include "display/live_context.h"

namespace tarnov {

struct Program;

BrandingHeader HeaderOf(Program& p);
CalibrationContext CalibrationOf(Program& p);
TeachContext TeachOf(Program& p);
DisplayContext DisplayOf(Program& p);
LiveContext LiveOf(Program& p);

}  // namespace tarnov
