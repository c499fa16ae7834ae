// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/output.h"
#include "platform/io/port_directory.h"

namespace tarnov::cli {
namespace {

int RunPorts(const Arguments&)
{
    // A machine without ports prints nothing and still ends with success.
    for (const platform::PortEntry& port : platform::SystemSerialPorts(1))
        PrintFields({port.device(), port.label});
    return kSuccess;
}

}  // namespace

Command PortsCommand()
{
    // The empty spec makes ParseArguments refuse every option and positional argument but help and
    // version, so RunPorts can ignore its arguments.
    return {"ports", "list the serial ports of this machine", "tarnovctl ports",
            "Lists the serial ports of this machine, one a line: the device to give\n"
            "to --port, a tab, and what the system says about the port.\n",
            Accepting({}), RunPorts};
}

}  // namespace tarnov::cli
