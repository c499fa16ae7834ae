// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl's commands: each file command_*.cpp makes one.
#pragma once

#include <string>

#include "cli/arguments.h"

namespace tarnov::cli {

struct Command {
    std::string name;
    std::string summary;   // one line for the overview
    std::string synopsis;  // "tarnovctl get --port DEVICE ..."
    std::string help;      // what --help says below the synopsis
    CommandSpec spec;
    int (*run)(const Arguments&) = nullptr;  // gives the exit status
};

Command PortsCommand();
Command InfoCommand();
Command GetCommand();
Command SendCommand();
Command MeasureCommand();
Command WatchCommand();
Command StatsCommand();

// The option every sensor command needs.
OptionSpec PortOption();
inline constexpr const char* kPortHelp =
    "  --port DEVICE       the sensor's serial port: a device such as /dev/ttyUSB0\n"
    "                      or COM3, or a pty of tarnov-sensor-sim\n";

// RAM or EEPROM by the value of --from or --to.
int StorageTarget(const std::string& value);
OptionSpec TargetOption(const std::string& name);

}  // namespace tarnov::cli
