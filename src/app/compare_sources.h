// SPDX-License-Identifier: GPL-3.0-or-later
// Where each side of the parameter comparison takes its set from, and
// reading it. Nothing here changes the parameter set or the panels.
#pragma once

#include <optional>
#include <string>

#include "model/parameter_set.h"

namespace tarnov {

struct Program;

enum class CompareSource { Panels, SensorRam, SensorEeprom, ParameterFile };

// A side's packet, or nothing; message says how reading it went
// (as the status line says it).
struct SourceRead {
    std::optional<Packet> packet;
    std::string message;
};

// The set on the panels as they stand, as the packet a SEND would carry.
SourceRead ReadPanelsSet(const Program& p);

// GET's exchange with the sensor's RAM or EEPROM, its outcome shown on the
// status line; the reply is only returned, not taken. During a live mode it
// goes between two measurements.
SourceRead ReadSensorSet(Program& p, int target);

// A parameter file, with GET's texts for a file refused or unreadable.
SourceRead ReadFileSet(const std::string& path);

// Copies a side's packet onto the panels as a GET does with its reply, and
// says so on the status line.
void CopyToPanels(Program& p, const Packet& packet, CompareSource source, const std::string& path);

}  // namespace tarnov
