// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter file: the sixteen words of the parameter packet as decimal
// text, one a line, right-aligned in 5-character fields, CR LF line ends
// (always 112 bytes). Pure: no Qt, no I/O, so the GUI and the command-line
// tool share it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/parameter_set.h"

namespace tarnov {

inline constexpr int kParameterFieldWidth = 5;
inline constexpr std::size_t kParameterFileSize = PNUM * (kParameterFieldWidth + 2);

// The file's bytes for pp, line 1 = pp[0].
std::string WriteParameterFile(const Packet& pp);

// What reading a file's text gives: the packet, or why the text was refused.
struct ParameterFileRead {
    std::optional<Packet> packet;
    std::string refusal;  // empty when packet is set
};

// Takes the first sixteen unsigned decimal numbers, separated by any white
// space (so LF-only files and unaligned numbers load too), and ignores
// whatever follows them. A number keeps its low 16 bits, however long it is.
// Refuses text with fewer than sixteen numbers or with a word that is not an
// unsigned decimal number among them.
ParameterFileRead ReadParameterFile(std::string_view text);

}  // namespace tarnov
