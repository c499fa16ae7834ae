// SPDX-License-Identifier: GPL-3.0-or-later
// Screen readers announce the plots as charts with their name and
// description; a plain widget would be announced as a filler and skipped.
#pragma once

namespace tarnov::platform {

// Once per program, before the first plot is asked for; later calls do nothing.
void AnnounceGraphsAsCharts();

}  // namespace tarnov::platform
