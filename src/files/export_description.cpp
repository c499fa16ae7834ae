// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export_description.h"

#include "model/sensor_text.h"
#include "model/sensor_type_table.h"
#include "platform/io/port_directory.h"
#include "platform/io/wall_clock.h"

namespace tarnov {

std::string SensorTypeText(const SensorDescription& sensor)
{
    std::string text = "ccdtype " + std::to_string(sensor.ccdtype);
    // A type without info lines gives the number alone, such as "ccdtype 104". The lines are
    // converted from code page 1252 because the result is UTF-8.
    if (const auto lines = ProfileForSensor(sensor).infoLines)
        text += " (" + Cp1252ToUtf8((*lines)[0]) + " / " + Cp1252ToUtf8((*lines)[1]) + ")";
    return text;
}

ExportDescription DescribeExport(const std::string& title, const std::string& program, const LinkState& link,
                                 const SensorDescription& sensor, const ParameterSet& parameters)
{
    // Null when the directory does not list the port; the description then names it by number,
    // such as "port 3".
    const platform::PortEntry* port = platform::FindPort(link.line.com());
    // The members are filled by position, and the first three are all strings: a swapped pair
    // would still compile.
    return {title,
            program,
            SensorTypeText(sensor),
            link.firmwareText,
            port ? port->label : "port " + std::to_string(link.line.com()),
            parameters,
            platform::WallClock()};
}

}  // namespace tarnov
