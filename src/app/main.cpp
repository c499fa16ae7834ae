// tarnov-derar: set-up and monitoring of a TARNOV line sensor.
#include <QApplication>
#include <QCommandLineParser>

#include "app/startup.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setApplicationName("tarnov-derar");
    QApplication::setApplicationDisplayName("TARNOV-Derar");
    QApplication::setApplicationVersion("2.4b");

    QCommandLineParser parser;
    parser.setApplicationDescription("Set-up and monitoring of a TARNOV line sensor over RS-232.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate("simulate", "Use the built-in simulated sensor as port 1.");
    const QCommandLineOption port("port", "Use DEVICE (a serial device or a pty) as port 1.", "DEVICE");
    parser.addOption(simulate);
    parser.addOption(port);
    parser.process(app);

    tarnov::PortChoice ports;
    ports.simulate = parser.isSet(simulate);
    ports.device = parser.value(port).toStdString();
    return tarnov::RunProgram(ports);
}
