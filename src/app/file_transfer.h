// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter file as the third storage target of GET and SEND: the two
// file dialogs, saving the panels' parameter set and loading a file into it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/parameter_set.h"

class QWidget;

namespace tarnov {

struct Program;

// A file's path in quotes, as the status line names it.
std::string QuotedFileName(const std::string& path);

// The dialogs return at once and tell the choice later (platform/ui/file_dialog.h).
using ParaFileChosen = std::function<void(const std::string& path)>;

// The save dialog, opening in proj_dir with "TRNVpara.dat" proposed; then
// runs once a file was chosen (its path is then in file_name), not when the
// dialog is cancelled.
void SaveParaFilePopup(Program& p, const std::function<void()>& then);

// Writes the panels' parameter set into file_name, replacing the file as a
// whole only once it is completely written. A failure is reported on the
// status line with its reason; success adds no message.
void SendParaToFile(Program& p);

// The load dialog over parent, opening in proj_dir with "TRNVpara.dat"
// proposed: chosen gets the file's path, cancelled (if any) runs on Cancel.
void LoadParaFilePopup(const Program& p, QWidget* parent, const ParaFileChosen& chosen,
                       const std::function<void()>& cancelled = {});

// What reading a parameter file gave: its packet, or nothing when the file
// cannot be read or is refused; message says which file and how it went, as
// the status line says it.
struct ParameterFileLoad {
    std::optional<Packet> packet;
    std::string message;
};
ParameterFileLoad LoadParameterFile(const std::string& path);

// The load dialog, then the chosen file into pp and the parameter set; then
// runs afterwards, also when the dialog was cancelled. How it went goes into
// szStatus, for PushGET to show: a file that cannot be read or is refused
// leaves pp and the parameter set as they were and says why.
void ReadParaFromFile(Program& p, const std::function<void()>& then);

}  // namespace tarnov
