// SPDX-License-Identifier: GPL-3.0-or-later
// The status line TEXTStatus of PANEL.
#pragma once

#include <QString>

#include <string>

namespace tarnov {

struct Program;

// A status text (UTF-8) as the status line shows it: control characters
// made visible. For whatever else repeats a status text.
QString StatusText(const std::string& utf8);

// Shows a status text, control characters made visible, as plain text; the
// tooltip repeats it, as plain text too.
void ShowOnStatusLine(Program& p, const std::string& utf8);

// Shows a program's own message (about a file saved, say) through the link's
// status, as every status text goes.
void ReportStatus(Program& p, const QString& text);

// A path as messages quote it: in double quotes, with the system's separators.
QString QuotedPath(const QString& path);

// The last part of path as a title or a label shows it: control characters
// made visible, as on the status line.
QString ShownFileName(const QString& path);

// Replaces the tooltip of what the status line shows by a longer account
// (UTF-8, lines apart), shown as plain text: it quotes the system's reason.
void ExplainOnStatusLine(Program& p, const std::string& explanation);

// The account of a failed port open: the status text for code, the system's
// reason (from the serial services) and, when the system refused access,
// what the user can do about it.
std::string OpenFailureExplanation(int code, const std::string& reason);

}  // namespace tarnov
