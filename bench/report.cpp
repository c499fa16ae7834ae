// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/report.h"

#include <sys/utsname.h>

#include <QtGlobal>

#include <cstdio>
#include <fstream>
#include <thread>

namespace tarnov::bench {
namespace {

// Formats the bench's output: rows as a Markdown table, numbers as fixed-point text, and a line on
// the machine put together from /proc/cpuinfo, uname and build constants.
std::string CpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string key = "model name";
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            // The value starts after the colon and one blank. The first matching line is enough,
            // as the file repeats it for each logical processor.
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown CPU";
}

std::string Kernel()
{
    utsname name{};
    ::uname(&name);
    return std::string(name.sysname) + " " + name.release;
}

std::string Verdict(const std::optional<bool>& met)
{
    // No goal leaves the cell empty, which keeps it apart from a missed goal.
    if (!met)
        return "";
    return *met ? "yes" : "**no**";
}

}  // namespace

void PrintTable(const std::vector<Row>& rows)
{
    std::printf("| measurement | figure | goal | met |\n|---|---|---|---|\n");
    for (const Row& row : rows)
        std::printf("| %s | %s | %s | %s |\n", row.what.c_str(), row.figure.c_str(), row.goal.c_str(),
                    Verdict(row.met).c_str());
    std::fflush(stdout);
}

std::string MachineLine()
{
    return CpuModel() + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores; " + Kernel() +
           "; Qt " + qVersion() + "; " + TARNOV_BUILD_TYPE + " build";
}

// Rounds to the digits asked for: Fixed(26.6667, 2) gives "26.67". Text beyond 63 characters would
// be cut off.
std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace tarnov::bench
