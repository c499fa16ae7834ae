// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "model/parameter_set.h"

namespace tarnov::cli {

// Builds the option descriptions that sensor commands share and turns a storage option's value
// into the constant for that storage.
OptionSpec PortOption()
{
    return ValueOption("port", "DEVICE", true);
}

int StorageTarget(const std::string& value)
{
    // Any value but "eeprom" gives RAM; TargetOption lists the two values accepted.
    return value == "eeprom" ? EEPROM : RAM;
}

OptionSpec TargetOption(const std::string& name)
{
    OptionSpec option = ValueOption(name, "ram|eeprom", true);
    option.values = {"ram", "eeprom"};
    return option;
}

}  // namespace tarnov::cli
