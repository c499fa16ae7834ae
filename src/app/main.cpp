// SPDX-License-Identifier: GPL-3.0-or-later
// tarnov-derar: set-up and monitoring of a TARNOV line sensor.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstring>

#include "app/remembered_state.h"
#include "app/startup.h"

namespace {

// Reads the command line and hands over to RunProgram, whose result becomes the exit status.
// Options that only print text are looked for first and served with a QCoreApplication. Otherwise
// main makes the QApplication, parses the options, drops the remembered state if asked and passes
// on the port choice. Describe declares the options for both ways.
const QCommandLineOption kSimulate("simulate", "Use the built-in simulated sensor as port 1.");
const QCommandLineOption kPort("port", "Use DEVICE (a serial device or a pty) as port 1.", "DEVICE");
const QCommandLineOption kResetSettings("reset-settings",
                                        "Start clean: forget the remembered port, windows and values.");
const QCommandLineOption kExitAfterStart(
    "exit-after-start",
    "Check an installation: quit once start-up is over and print the status line on stdout "
    "(with --simulate, the simulated sensor's firmware text); exit status 1 when the port "
    "could not be opened.");

void Describe(QCoreApplication& app, QCommandLineParser& parser)
{
    // Name, version and description have to be set before process, which prints them for the help
    // and version options.
    QCoreApplication::setApplicationName("tarnov-derar");
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNOV_VERSION));
    parser.setApplicationDescription("Set-up and monitoring of a TARNOV line sensor over RS-232.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({kSimulate, kPort, kResetSettings, kExitAfterStart});
    parser.process(app);  // --help, --version and wrong options end here
}

// --help and --version need no display.
bool AsksForTextOnly(int argc, char** argv)
{
    // Works on the raw arguments, because the kind of application object depends on the answer. It
    // starts at 1 to skip the program's name.
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        Describe(app, parser);
        // process ends the program itself on a help or version option, so this is reached only if
        // the parser took the word otherwise, such as for an option's value.
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setApplicationDisplayName("TARNOV-Derar");
    // Installed, the desktop finds the entry and icon by these names.
    QApplication::setDesktopFileName("tarnov-derar");
    QApplication::setWindowIcon(QIcon::fromTheme("tarnov-derar"));
    Describe(app, parser);

    // Has to happen before RunProgram, so that start-up does not begin from the old state.
    if (parser.isSet(kResetSettings))
        tarnov::ForgetRememberedState();
    tarnov::PortChoice ports;
    ports.simulate = parser.isSet(kSimulate);
    // Empty when --port is not given, as the option has no default value.
    ports.device = parser.value(kPort).toStdString();
    const auto after = parser.isSet(kExitAfterStart) ? tarnov::AfterStart::PrintStatusAndQuit
                                                     : tarnov::AfterStart::RunUntilClosed;
    return tarnov::RunProgram(ports, after);
}
