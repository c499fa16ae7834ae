// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_export.h"

#include "app/program.h"
#include "files/export_description.h"

namespace tarnov {

// Combines the title, the program name with its built-in version, and the current link, sensor and
// parameters.
ExportDescription DescribeProgramExport(const Program& p, const std::string& title)
{
    return DescribeExport(title, "tarnov-derar " TARNOV_VERSION, p.link, p.sensor, p.params);
}

}  // namespace tarnov
