// SPDX-License-Identifier: GPL-3.0-or-later
// What the GUI's exports say of themselves: this program, the sensor on the
// port in use and the parameter set of the panels.
#pragma once

#include <string>

#include "files/measurement_csv.h"

namespace tarnov {

struct Program;

ExportDescription DescribeProgramExport(const Program& p, const std::string& title);

}  // namespace tarnov
