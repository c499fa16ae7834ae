// SPDX-License-Identifier: GPL-3.0-or-later
// The Export menu's entries for the quality statistics: the statistics as
// CSV (the summary, and the histogram beside it) and the histogram as PNG,
// saved whole through the program's save path.
#pragma once

#include <QString>

#include <functional>

#include "platform/ui/file_dialog.h"

class QMenu;

namespace tarnov {

struct Program;

// Asks the user for an export's file, and about the files written beside it
// as well when they exist; then runs once one was chosen.
using ExportFileChooser = std::function<void(const QString& title, const QString& proposed,
                                             const platform::AlsoWritten& alsoWritten, const platform::FileChosen& then)>;

// Adds both entries to menu. Each reports on the status line; before the
// statistics window has counted anything it says so and asks for no file.
void AddStatisticsExports(Program& p, QMenu* menu, const ExportFileChooser& choose);

}  // namespace tarnov
