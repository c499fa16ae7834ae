// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl: a TARNOV line sensor from scripts. Identify it, back up and
// restore its parameter set, log its measurements; on the same link, packet
// and file code as the GUI, without any window.
#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/text_files.h"

namespace tarnov::cli {
namespace {

std::vector<Command> AllCommands()
{
    return {PortsCommand(), InfoCommand(), GetCommand(), SendCommand(), MeasureCommand(), WatchCommand(),
            StatsCommand()};
}

std::string Overview(const std::vector<Command>& commands)
{
    std::string text =
        "Usage: tarnovctl COMMAND [OPTIONS]\n\n"
        "A TARNOV line sensor from scripts. Every command but 'ports', 'watch' and\n"
        "'stats' begins as the GUI's port set-up does, with the line check and the\n"
        "hardware description.\n\n"
        "Commands:\n";
    for (const Command& c : commands)
        text += "  " + c.name + std::string(10 - c.name.size(), ' ') + c.summary + "\n";
    return text +
           "\nRun 'tarnovctl COMMAND --help' for a command's options, 'tarnovctl --version'\n"
           "for the version.\n\n"
           "Exit status: 0 done; 1 the port could not be opened, or the sensor did not\n"
           "answer or answered wrongly; 2 wrong usage; 3 a file could not be read or\n"
           "written; 4 the MQTT broker did not take every message published. Why goes\n"
           "to standard error, in the sensor link's own words.\n";
}

int PrintVersion()
{
    PrintLine("tarnovctl " TARNOV_VERSION);
    return kSuccess;
}

int WrongUsage(const std::string& reason, const std::string& usage)
{
    PrintErrorLine(reason);
    std::fputs(usage.c_str(), stderr);
    return kWrongUsage;
}

int RunCommand(const Command& command, const std::vector<std::string>& words)
{
    std::string error;
    const auto args = ParseArguments(words, command.spec, error);
    if (!args)
        return WrongUsage(command.name + ": " + error, "Usage: " + command.synopsis + "\nRun 'tarnovctl " +
                                                           command.name + " --help' for more.\n");
    if (args->help) {
        std::fputs(("Usage: " + command.synopsis + "\n\n" + command.help).c_str(), stdout);
        return kSuccess;
    }
    if (args->version)
        return PrintVersion();
    return command.run(*args);
}

// Options before any command: the program's own --help and --version.
int RunProgramOptions(const std::vector<std::string>& words, const std::vector<Command>& commands)
{
    std::string error;
    const auto args = ParseArguments(words, Accepting({}), error);
    if (!args)
        return WrongUsage(error, Overview(commands));
    if (args->help) {
        std::fputs(Overview(commands).c_str(), stdout);
        return kSuccess;
    }
    if (args->version)
        return PrintVersion();
    return WrongUsage("no command given", Overview(commands));
}

int Run(const std::vector<std::string>& words)
{
    const std::vector<Command> commands = AllCommands();
    if (words.empty())
        return WrongUsage("no command given", Overview(commands));
    if (words[0].rfind("-", 0) == 0)
        return RunProgramOptions(words, commands);
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&words](const Command& c) { return c.name == words[0]; });
    if (found == commands.end())
        return WrongUsage("unknown command '" + words[0] + "'", Overview(commands));
    return RunCommand(*found, {words.begin() + 1, words.end()});
}

// Qt's own debug and warning lines are meant for a program's developer, not
// for a script reading standard error: the link says what went wrong in its
// own words. Critical and fatal messages still go out.
void DropQtChatter(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    PrintErrorLine(message.toStdString());
}

}  // namespace
}  // namespace tarnov::cli

int main(int argc, char** argv)
{
    qInstallMessageHandler(tarnov::cli::DropQtChatter);
    // The serial services and the waits for replies run on Qt's event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tarnovctl");
    tarnov::cli::MakeStandardOutputBinary();
    std::vector<std::string> words;
    for (const QString& word : QCoreApplication::arguments().mid(1))
        words.push_back(word.toStdString());
    return tarnov::cli::Run(words);
}
