// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter file as the third storage target of GET and SEND: the two
// file dialogs, saving the panels' parameter set and loading a file into it.
#pragma once

#include <optional>
#include <string>

#include "app/parameter_set.h"

class QWidget;

namespace tarnov {

struct Program;

// A file's path (UTF-8) in quotes, as the status line (Windows-1252) names it.
std::string QuotedFileName(const std::string& path);

// The save dialog, opening in proj_dir with "TRNVpara.dat" proposed. Above 0
// when a file was chosen (its path is then in file_name); 0 when cancelled.
int SaveParaFilePopup(Program& p);

// Writes the panels' parameter set into file_name, replacing the file as a
// whole only once it is completely written. A failure is reported on the
// status line with its reason; success adds no message.
void SendParaToFile(Program& p);

// The load dialog over parent, opening in proj_dir with "TRNVpara.dat"
// proposed. Above 0 when a file was chosen (its path is then in path); 0
// when cancelled.
int LoadParaFilePopup(const Program& p, QWidget* parent, std::string& path);

// What reading a parameter file gave: its packet, or nothing when the file
// cannot be read or is refused; message says which file and how it went, as
// the status line says it (Windows-1252).
struct ParameterFileLoad {
    std::optional<Packet> packet;
    std::string message;
};
ParameterFileLoad LoadParameterFile(const std::string& path);

// The load dialog, then the chosen file into pp and the parameter set.
// Returns the dialog's result (0: cancelled). How it went goes into
// szStatus, for PushGET to show: a file that cannot be read or is refused
// leaves pp and the parameter set as they were and says why.
int ReadParaFromFile(Program& p);

}  // namespace tarnov
