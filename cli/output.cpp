// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cstdio>

#include "link/sensor_text.h"

namespace tarnov::cli {
namespace {

// Sends result and error lines through Put, whose flush gets each one out even when the stream is
// a buffered pipe. Fail prints its reason first, then returns the status unchanged.
void Put(std::FILE* stream, const std::string& line)
{
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void PrintLine(const std::string& utf8)
{
    Put(stdout, utf8);
}

void PrintErrorLine(const std::string& utf8)
{
    Put(stderr, "tarnovctl: " + utf8);
}

int Fail(ExitStatus status, const std::string& utf8)
{
    PrintErrorLine(utf8);
    return status;
}

std::string LinkText(const std::string& cp1252)
{
    return DisplayableText(cp1252);
}

}  // namespace tarnov::cli
