// tarnov-sensor-sim: serves a simulated TARNOV sensor on a pseudo-terminal.
// The first line on stdout is the device path to open as the serial port.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringEncoder>

#include <cstdio>
#include <optional>

#include "sim/pty_server.h"
#include "sim/quit_on_signal.h"
#include "sim/sensor_model.h"

using tarnov::sim::LineOptions;
using tarnov::sim::SensorConfig;

namespace {

struct WordOption {
    const char* name;
    const char* description;
    std::uint16_t SensorConfig::*field;
};

// One option a word of the hardware description.
constexpr WordOption kWordOptions[] = {
    {"type", "Sensor type code (ccdtype), e.g. 1, 2, 3, 4, 101 to 104.", &SensorConfig::ccdtype},
    {"max-pixel", "Number of physical pixels (ccdmaxpixel).", &SensorConfig::ccdmaxpixel},
    {"resolution", "Optics code (ccdresolution).", &SensorConfig::ccdresolution},
    {"board",
     "Board type (pcbtype); 0 sends the firmware text as 16-bit words. Boards 0 and 100 send the "
     "video line in four 64-word blocks (command 9), the others in one 256-word block (command 11, "
     "see above).",
     &SensorConfig::pcbtype},
    {"virt-pixel", "Positions on the virtual pixel scale (ccdvirtpixel).", &SensorConfig::ccdvirtpixel},
    {"sub-pixel", "Positions on the bar graph's scale (ccdsubpixel).", &SensorConfig::ccdsubpixel},
    {"pix-begin", "First pixel (ccdpixB).", &SensorConfig::ccdpixB},
    {"pix-end", "Last pixel (ccdpixE).", &SensorConfig::ccdpixE},
    {"firmware", "Firmware number (softversion); 240 and above use word 15 as trigMode.",
     &SensorConfig::softversion},
    {"hwtype", "Hardware variant (hwtype).", &SensorConfig::hwtype},
    {"adcmax", "ADC full scale (adcmax); 256 gives video samples of 0 to 255, any other value 0 to 1023.",
     &SensorConfig::adcmax},
};

const LineOptions kDefaultLine;

void AddOptions(QCommandLineParser& parser)
{
    const SensorConfig defaults;
    for (const WordOption& option : kWordOptions) {
        const QString value = QString::number(defaults.*option.field);
        const QString help = QString("%1 Default: %2.").arg(option.description, value);
        parser.addOption({option.name, help, "n", value});
    }
    const QString text = QString::fromStdString(defaults.firmwareText);
    parser.addOption({"firmware-text",
                      QString("Firmware text the sensor reports, sent in Windows-1252 (at most 72 "
                              "characters; 36 with --board 0). Default: \"%1\".")
                          .arg(text),
                      "text", text});
    const QString baud = QString::number(kDefaultLine.baud);
    parser.addOption({"baud", QString("Line rate in baud, 10 bits a byte. Default: %1.").arg(baud), "rate",
                      baud});
    parser.addOption({"instant", "Write each answer at once instead of at the line rate."});
    parser.addOption({"delay", "Milliseconds the sensor takes before it answers, also with --instant. "
                               "Default: 0.",
                      "ms", "0"});
}

// The value of an integer option within [min, max]; nullopt, with a message
// on stderr, when it is not.
std::optional<long long> IntegerOption(const QCommandLineParser& parser, const QString& name,
                                       long long min, long long max)
{
    bool ok = false;
    const long long value = parser.value(name).toLongLong(&ok);
    if (ok && value >= min && value <= max)
        return value;
    std::fprintf(stderr, "tarnov-sensor-sim: --%s must be a whole number from %lld to %lld, not \"%s\"\n",
                 qPrintable(name), min, max, qPrintable(parser.value(name)));
    return std::nullopt;
}

// Windows-1252 is the sensor's code page. Without ICU, Qt has no encoder for
// it; Latin-1 agrees with it outside 0x80 to 0x9F.
std::string ToCp1252(const QString& text)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
    return bytes.toStdString();
}

std::optional<SensorConfig> ReadConfig(const QCommandLineParser& parser)
{
    SensorConfig config;
    for (const WordOption& option : kWordOptions) {
        const std::optional<long long> value = IntegerOption(parser, option.name, 0, 0xFFFF);
        if (!value)
            return std::nullopt;
        config.*option.field = static_cast<std::uint16_t>(*value);
    }
    config.firmwareText = ToCp1252(parser.value("firmware-text"));
    return config;
}

std::optional<LineOptions> ReadLine(const QCommandLineParser& parser)
{
    const std::optional<long long> baud = IntegerOption(parser, "baud", 1, 10'000'000);
    const std::optional<long long> delayMs = IntegerOption(parser, "delay", 0, 3'600'000);
    if (!baud || !delayMs)
        return std::nullopt;
    LineOptions line;
    line.baud = static_cast<int>(*baud);
    line.instant = parser.isSet("instant");
    line.processingDelay = static_cast<double>(*delayMs) / 1000.0;
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tarnov-sensor-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves a simulated TARNOV line sensor on a pseudo-terminal. Prints the device path "
        "as the first line, then answers requests until SIGINT or SIGTERM.\n\n"
        "The sensor sees an object whose edges drift slowly; each measurement request (command 8) "
        "advances the scene by 1/26 s and is evaluated with the parameter set in RAM, whatever "
        "words the request carries. Command 11 is the reset of the analog maximum and minimum, "
        "except on boards other than 0 and 100, where a request with sixteen zero words is the "
        "256-word video block read.");
    parser.addHelpOption();
    AddOptions(parser);
    parser.process(app);

    const std::optional<SensorConfig> config = ReadConfig(parser);
    const std::optional<LineOptions> line = ReadLine(parser);
    if (!config || !line)
        return 1;
    if (!tarnov::sim::QuitOnSignals(app)) {
        std::perror("tarnov-sensor-sim: signal handlers");
        return 1;
    }
    tarnov::sim::PtyServer server(tarnov::sim::SensorModel(*config), *line);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "tarnov-sensor-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    return app.exec();
}
