// The status line TEXTStatus of PANEL.
#pragma once

#include <string>

namespace tarnov {

struct Program;

// Shows a Windows-1252 text, control characters made visible, as plain text.
void ShowOnStatusLine(Program& p, const std::string& cp1252);

}  // namespace tarnov
