// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cstdio>

#include "model/terminal_text.h"

namespace tarnov::cli {
namespace {

// Writes lines to standard output or standard error through one function that adds the newline and
// flushes. The public functions clean the text before handing it over, so Put must not be given
// raw text.
void Put(std::FILE* stream, const std::string& line)
{
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void PrintLine(const std::string& utf8)
{
    Put(stdout, TerminalText(utf8));
}

void PrintFields(const std::vector<std::string>& utf8)
{
    std::string line;
    // Each field is cleaned by itself and the tabs are added afterwards, so the separators don't
    // pass through the cleaning.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        line += (i == 0 ? "" : "\t") + TerminalText(utf8[i]);
    Put(stdout, line);
}

void PrintErrorLine(const std::string& utf8)
{
    Put(stderr, "tarnovctl: " + TerminalText(utf8));
}

int Fail(ExitStatus status, const std::string& utf8)
{
    PrintErrorLine(utf8);
    return status;
}

}  // namespace tarnov::cli
