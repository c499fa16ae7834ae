// SPDX-License-Identifier: GPL-3.0-or-later
// What an export says of itself, gathered from the link and the sensor in
// the same way for the GUI and the command line.
#pragma once

#include <string>

#include "files/measurement_csv.h"
#include "link/link_state.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"

namespace tarnov {

// The sensor type as its number and the two lines of its hardware info
// (UTF-8): "ccdtype 104 (line 1 / line 2)".
std::string SensorTypeText(const SensorDescription& sensor);

// program is "name version"; the port is named as the port directory lists
// link.line.com(), the firmware text is the one last read on it, and the start is now.
ExportDescription DescribeExport(const std::string& title, const std::string& program, const LinkState& link,
                                 const SensorDescription& sensor, const ParameterSet& parameters);

}  // namespace tarnov
