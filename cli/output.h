// SPDX-License-Identifier: GPL-3.0-or-later
// What tarnovctl says: results on standard output, failures on standard
// error, each line flushed at once (scripts read them through pipes). Every
// line goes out through TerminalText, so that nothing a line quotes (a text
// of the sensor, a file, the broker or the command line) can act on the
// terminal.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace tarnov::cli {

void PrintLine(const std::string& utf8);                  // standard output
void PrintFields(const std::vector<std::string>& utf8);  // standard output, one line, a tab between fields
void PrintErrorLine(const std::string& utf8);             // standard error, after "tarnovctl: "

// Says why on standard error and gives status back, for `return Fail(...)`.
int Fail(ExitStatus status, const std::string& utf8);

}  // namespace tarnov::cli
