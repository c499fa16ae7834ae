// SPDX-License-Identifier: GPL-3.0-or-later
// A parameter as the panels show it: the label of its control and the text
// the control shows for a word. Read from the panels themselves, so that
// whatever a sensor type relabels (the operating mode's states, the delta
// tolerance) is said here the same way.
#pragma once

#include <QString>

#include <cstdint>

#include "model/parameter_comparison.h"

namespace tarnov {

struct Program;

// "Power", "Video threshold", ..., "Slope", "Offset".
QString ParameterLabel(Program& p, PacketParameter parameter);

// The ring item's text, the switch state's, the popup's slope and offset,
// or the number; the word is shown as it is, without range corrections.
QString ParameterText(Program& p, PacketParameter parameter, std::uint16_t word);

}  // namespace tarnov
