// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl's command line: COMMAND (or --help, --version alone), then
// options (--name VALUE, --name=VALUE, or a flag --name) and positional
// arguments in any order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnov::cli {

// An option a command accepts.
struct OptionSpec {
    std::string name;                 // without the leading "--"
    std::string valueName;            // empty: a flag without a value
    std::vector<std::string> values;  // the values allowed; empty: any
    bool count = false;               // the value is a whole number from 0 on
    bool seconds = false;             // the value is a number of seconds above 0, such as 2 or 0.5
    bool required = false;
};

// What a command accepts.
struct CommandSpec {
    std::vector<OptionSpec> options;
    std::vector<std::string> positionals;  // the names of the required positional arguments
};

OptionSpec ValueOption(std::string name, std::string valueName, bool required = false);
OptionSpec FlagOption(std::string name);
CommandSpec Accepting(std::vector<OptionSpec> options, std::vector<std::string> positionals = {});

struct Arguments {
    std::map<std::string, std::string> options;  // flags map to ""
    std::vector<std::string> positionals;
    bool help = false;     // --help or -h was given; nothing else is checked then
    bool version = false;  // --version or -v was given (and no --help); nothing else is checked then

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::string value(const std::string& name, const std::string& otherwise = {}) const;
};

// The words after the command, checked against spec; --help and --version
// fit every spec, also the empty one of the bare program. nullopt with the
// reason in error when they do not fit.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, const CommandSpec& spec,
                                        std::string& error);

}  // namespace tarnov::cli
