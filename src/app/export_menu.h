// SPDX-License-Identifier: GPL-3.0-or-later
// The Export menu of PANEL: the strip chart's history as CSV, each graph as
// PNG, and the measurement log with its line count beside the status line.
// It only reads what the live display holds; no control of the panels
// changes what it does.
#pragma once

namespace tarnov {

struct Program;

// Adds the menu bar to PANEL and the log's count to its status row.
void InstallExportMenu(Program& p);

}  // namespace tarnov
