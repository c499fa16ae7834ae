// SPDX-License-Identifier: GPL-3.0-or-later
// tarnov-sensor-sim: serves a simulated TARNOV sensor on a pseudo-terminal
// (or a loopback TCP port). The first line on stdout is the device path to
// open as the serial port.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QList>

#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "model/frame.h"
#include "model/sensor_text.h"
#include "model/terminal_text.h"
#include "sim/pty_server.h"
#include "sim/quit_on_signal.h"
#include "sim/sensor_model.h"

using tarnov::sim::Faults;
using tarnov::sim::LineOptions;
using tarnov::sim::SensorConfig;

namespace {

// Turns the command line into a SensorConfig, LineOptions and Faults and runs a PtyServer with
// them until the Qt event loop ends. AddOptions registers the options; ReadConfig, ReadLine and
// ReadFaults each check their share and, on a bad value, print the reason to stderr and return
// nullopt, which main turns into kWrongUsage. The server is made only once all values have passed.
// The table of word options, with its member pointers into SensorConfig, drives both registration
// and reading, so the two cannot drift apart.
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

// Source of the default baud rate, so that the help text and the value used when --baud is left
// out agree with LineOptions.
const LineOptions kDefaultLine;

constexpr int kWrongUsage = 2;  // arguments the simulator cannot serve as asked
constexpr int kFailed = 1;      // no pty, no signal handlers

// An argument quoted in a message, made safe for the terminal.
std::string Shown(const QString& argument)
{
    return tarnov::TerminalText(argument.toStdString());
}

// Faults, for trying out how a program copes with a sensor that misbehaves.
void AddFaultOptions(QCommandLineParser& parser)
{
    // The fault options have no default value: isSet tells whether one was given, and a fault not
    // asked for keeps what Faults starts with.
    parser.addOption({"silent-after", "Fault: answer the first n requests, then none.", "n"});
    parser.addOption({"vanish-after",
                      "Fault: answer the first n requests; the next one closes the pty as a pulled USB "
                      "adapter does (the simulator keeps running, without a line).",
                      "n"});
    parser.addOption({"garbage", "Fault: answer with random bytes of the answer's length."});
    parser.addOption({"garbage-every", "Fault: the same for every n-th answer only, as a noisy line gives.", "n"});
    parser.addOption({"short-frames", "Fault: leave out the last 6 bytes of each answer (a frame: 30 bytes)."});
    // Chooses the transport and is no fault: ReadLine evaluates it, not ReadFaults.
    parser.addOption({"tcp",
                      "Serve on 127.0.0.1:PORT instead of a pty, as a network serial server in raw TCP mode, "
                      "one client at a time (0: a free port); the first line is then tcp://127.0.0.1:PORT.",
                      "PORT"});
    parser.addOption({"long-frames",
                      "Fault: send each answer with its first 4 bytes once more at the end (a frame: 40 "
                      "bytes)."});
    parser.addOption({"wrong-sync", "Fault: reply frames with the sync word's bytes swapped (0xAA00)."});
    parser.addOption({"wrong-echo", "Fault: reply frames with the command echo's low byte inverted."});
    parser.addOption({"no-send-answer",
                      "Fault: store a SEND (commands 1 and 3) but never answer it, as some sensors do."});
    parser.addOption({"split-bytes", "Fault: send answers one byte at a time, ms apart.", "ms"});
    parser.addOption({"fault-commands",
                      "Limit the faults to these commands (codes 1 to 12), e.g. 8 or 8,10; the others are "
                      "answered as usual and not counted. Default: every command.",
                      "list"});
}

void AddOptions(QCommandLineParser& parser)
{
    // The defaults come from a freshly built SensorConfig, so a default changed there shows up in
    // the help and in the parser without a change here.
    const SensorConfig defaults;
    for (const WordOption& option : kWordOptions) {
        // The default is registered as text. When the option is left out, parser.value() returns
        // this text, and ReadConfig reads it the same way as a value the user typed.
        const QString value = QString::number(defaults.*option.field);
        const QString help = QString("%1 Default: %2.").arg(option.description, value);
        parser.addOption({option.name, help, "n", value});
    }
    // The default text also passes through ToCp1252 later, so it must consist of characters the
    // code page has.
    const QString text = QString::fromStdString(defaults.firmwareText);
    parser.addOption({"firmware-text",
                      QString("Firmware text the sensor reports, sent in Windows-1252 (at most 72 "
                              "characters, 36 with --board 0, each one the code page has). Default: \"%1\".")
                          .arg(text),
                      "text", text});
    const QString baud = QString::number(kDefaultLine.baud);
    parser.addOption({"baud", QString("Line rate in baud, 10 bits a byte. Default: %1.").arg(baud), "rate",
                      baud});
    parser.addOption({"calibration-objects",
                      "While a calibration runs, show two objects in turn, each for 8 s, that measure "
                      "7960 and 21960 um under the sensor's own scale: the sizes the calibration panel "
                      "starts with."});
    parser.addOption({"drift",
                      "Let the object's width drift steadily by this many positions a second, up by 150 "
                      "and down as far, in place of its swing. Default: 0 (it swings).",
                      "positions", "0"});
    parser.addOption({"instant", "Write each answer at once instead of at the line rate."});
    parser.addOption({"delay", "Milliseconds the sensor takes before it answers, also with --instant. "
                               "Default: 0.",
                      "ms", "0"});
    parser.addOption({"half-duplex",
                      "Drop a request that arrives while an answer is due (from the arrival of an "
                      "answered request until its answer's last byte is written), as a sensor with a "
                      "single serial buffer does: the program sees a time-out. Without it such a "
                      "request is answered in turn. Either way the overlaps are counted and the count "
                      "printed to stderr on exit."});
    AddFaultOptions(parser);
}

// The value of an integer option within [min, max]; nullopt, with a message
// on stderr, when it is not.
std::optional<long long> IntegerOption(const QCommandLineParser& parser, const QString& name,
                                       long long min, long long max)
{
    // ok turns false for an empty value, for trailing letters as in "12x" and for a number too big
    // for 64 bits. Checking the range in 64 bits matters for the narrower fields: 70000 for a
    // 16-bit word is refused here, where a cast alone would make it 4464.
    bool ok = false;
    const long long value = parser.value(name).toLongLong(&ok);
    if (ok && value >= min && value <= max)
        return value;
    std::fprintf(stderr, "tarnov-sensor-sim: --%s must be a whole number from %lld to %lld, not \"%s\"\n",
                 qPrintable(name), min, max, Shown(parser.value(name)).c_str());
    return std::nullopt;
}

// Windows-1252 is the sensor's code page: each character as the byte the
// program reads it from, nullopt with a message on stderr for one the code
// page lacks (an encoder would send 0x1A in its place, unseen).
std::optional<std::string> ToCp1252(const QString& name, const QString& text)
{
    // Built once, at the first call, by running all 256 byte values through the program's own
    // decoder and turning the result round. Encoding is thus the exact reverse of Cp1252ToUtf8 and
    // needs no second table.
    static const QHash<uint, char> kBytes = [] {
        QHash<uint, char> bytes;
        for (int byte = 0; byte < 256; ++byte) {
            const QList<uint> decoded =
                QString::fromStdString(tarnov::Cp1252ToUtf8(std::string(1, static_cast<char>(byte)))).toUcs4();
            // A byte that decodes to the replacement character U+FFFD, or not to exactly one
            // character, stands for nothing and is left out. Otherwise a U+FFFD in the user's text
            // would be found and sent as such a byte.
            if (decoded.size() == 1 && decoded[0] != 0xFFFD)
                bytes.insert(decoded[0], static_cast<char>(byte));
        }
        return bytes;
    }();
    std::string bytes;
    // Goes by whole code points, not UTF-16 units, so a character beyond U+FFFF is reported once
    // and with its real number. An empty text gives an empty string, not nullopt.
    for (const uint c : text.toUcs4()) {
        const auto found = kBytes.constFind(c);
        if (found == kBytes.constEnd()) {
            std::fprintf(stderr, "tarnov-sensor-sim: --%s holds U+%04X, which Windows-1252, the sensor's code page, lacks\n",
                         qPrintable(name), c);
            return std::nullopt;
        }
        bytes += *found;
    }
    return bytes;
}

// Stops at the first bad value, so one message at most comes from here. The length of the firmware
// text is not checked yet; FirmwareTextFits does that with the finished config, as the room
// depends on the board type.
std::optional<SensorConfig> ReadConfig(const QCommandLineParser& parser)
{
    SensorConfig config;
    for (const WordOption& option : kWordOptions) {
        // The upper limit is the largest 16-bit value, so the cast below loses nothing.
        const std::optional<long long> value = IntegerOption(parser, option.name, 0, 0xFFFF);
        if (!value)
            return std::nullopt;
        config.*option.field = static_cast<std::uint16_t>(*value);
    }
    const std::optional<std::string> text = ToCp1252("firmware-text", parser.value("firmware-text"));
    if (!text)
        return std::nullopt;
    config.firmwareText = *text;
    config.calibrationObjects = parser.isSet("calibration-objects");
    const std::optional<long long> drift = IntegerOption(parser, "drift", 0, 10000);
    if (!drift)
        return std::nullopt;
    config.driftPerSecond = static_cast<int>(*drift);
    return config;
}

// The firmware text fills 72 bytes, 2 a character on board 0; a text given
// that does not fit is refused rather than cut. False with a message on stderr.
bool FirmwareTextFits(const QCommandLineParser& parser, const SensorConfig& config)
{
    // Only a text given by the user is checked; the default passes on every board.
    if (!parser.isSet("firmware-text"))
        return true;
    const auto answer = static_cast<std::size_t>(tarnov::kFirmwareTextSize);
    // With the 72 bytes of the answer there is room for 72 characters, or for 36 on board 0. The
    // size compared below is a count of characters, because ToCp1252 has made each one a single
    // byte; in UTF-8 an accented letter would count twice.
    const std::size_t room = config.pcbtype == 0 ? answer / 2 : answer;
    if (config.firmwareText.size() <= room)
        return true;
    std::fprintf(stderr, "tarnov-sensor-sim: --firmware-text takes at most %zu characters%s, not %zu\n", room,
                 config.pcbtype == 0 ? " with --board 0" : "", config.firmwareText.size());
    return false;
}

// The commands of --fault-commands, or nullopt with a message on stderr.
std::optional<std::vector<std::uint16_t>> FaultCommands(const QCommandLineParser& parser)
{
    std::vector<std::uint16_t> commands;
    // The empty list means every command to Faults, so leaving the option out limits nothing.
    if (!parser.isSet("fault-commands"))
        return commands;
    // split keeps empty items, and an empty item is no number. So "8,,10" and an empty value are
    // refused; an empty value must not end up as the empty list, which would mean every command.
    // Spaces around a code are allowed, as in "8, 10".
    for (const QString& item : parser.value("fault-commands").split(',')) {
        bool ok = false;
        const uint command = item.trimmed().toUInt(&ok);
        if (!ok || command < 1 || command > tarnov::cmd::Calibration) {
            std::fprintf(stderr,
                         "tarnov-sensor-sim: --fault-commands takes command codes from 1 to %u such as 8,10, "
                         "not \"%s\"\n",
                         static_cast<unsigned>(tarnov::cmd::Calibration), Shown(parser.value("fault-commands")).c_str());
            return std::nullopt;
        }
        commands.push_back(static_cast<std::uint16_t>(command));
    }
    return commands;
}

// An integer option that may be left out; false (with a message) when it is
// given but not within [min, max].
bool ReadOptionalInteger(const QCommandLineParser& parser, const QString& name, int min, int max,
                         std::optional<int>& value)
{
    // True here means only that nothing is wrong; value stays as the caller set it. Whether the
    // option was given shows in value, not in the result.
    if (!parser.isSet(name))
        return true;
    const std::optional<long long> given = IntegerOption(parser, name, min, max);
    if (given)
        value = static_cast<int>(*given);
    return given.has_value();
}

std::optional<Faults> ReadFaults(const QCommandLineParser& parser)
{
    Faults faults;
    // The faults are set once, before the server starts, so requests are counted from the start.
    faults.countFrom = Faults::CountFrom::Start;
    faults.garbage = parser.isSet("garbage");
    faults.wrongSync = parser.isSet("wrong-sync");
    faults.wrongEcho = parser.isSet("wrong-echo");
    faults.quietSend = parser.isSet("no-send-answer");
    // Faults has one length field, so without this check the later assignment would win unnoticed.
    if (parser.isSet("short-frames") && parser.isSet("long-frames")) {
        std::fprintf(stderr, "tarnov-sensor-sim: --short-frames and --long-frames exclude each other\n");
        return std::nullopt;
    }
    if (parser.isSet("short-frames"))
        faults.length = Faults::Length::Short;
    if (parser.isSet("long-frames"))
        faults.length = Faults::Length::Long;
    std::optional<int> gapMs;
    const std::optional<std::vector<std::uint16_t>> commands = FaultCommands(parser);
    // The chain stops at the first failure, so one message is printed. The lower limits differ on
    // purpose: 0 is useful for the two counts (no request is answered at all), while "every n-th"
    // needs at least 1, and a gap of 0 would mean no splitting.
    if (!commands || !ReadOptionalInteger(parser, "silent-after", 0, INT_MAX, faults.silentAfter)
        || !ReadOptionalInteger(parser, "vanish-after", 0, INT_MAX, faults.vanishAfter)
        || !ReadOptionalInteger(parser, "garbage-every", 1, INT_MAX, faults.garbageEvery)
        || !ReadOptionalInteger(parser, "split-bytes", 1, 60'000, gapMs))
        return std::nullopt;
    faults.commands = *commands;
    // Without --split-bytes the gap is 0, which sends answers unsplit.
    faults.splitGap = std::chrono::milliseconds(gapMs.value_or(0));
    return faults;
}

std::optional<LineOptions> ReadLine(const QCommandLineParser& parser)
{
    // Both are read before either is tested, so a wrong rate and a wrong delay are reported in the
    // same run.
    const std::optional<long long> baud = IntegerOption(parser, "baud", 1, 10'000'000);
    const std::optional<long long> delayMs = IntegerOption(parser, "delay", 0, 3'600'000);
    if (!baud || !delayMs)
        return std::nullopt;
    LineOptions line;
    line.baud = static_cast<int>(*baud);
    line.instant = parser.isSet("instant");
    line.halfDuplex = parser.isSet("half-duplex");
    // The option is in milliseconds, the field in seconds: 250 becomes 0.25. The cast comes before
    // the division, which would otherwise drop the fraction if the divisor were ever made an
    // integer.
    line.processingDelay = static_cast<double>(*delayMs) / 1000.0;
    // Without --tcp the transport LineOptions starts with stays in force. Port 0 is allowed and
    // asks the system for a free port; the path printed by main then names the one chosen.
    if (parser.isSet("tcp")) {
        const std::optional<long long> port = IntegerOption(parser, "tcp", 0, 65535);
        if (!port)
            return std::nullopt;
        line.transport = tarnov::sim::Transport::Tcp;
        line.tcpPort = static_cast<std::uint16_t>(*port);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before the arguments are parsed, since QCoreApplication::arguments() takes them
    // from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tarnov-sensor-sim");
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNOV_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves a simulated TARNOV line sensor on a pseudo-terminal. Prints the device path "
        "as the first line, then answers requests until SIGINT or SIGTERM; on exit prints "
        "\"overlaps: n\" to stderr, n the requests that arrived while an answer was due.\n\n"
        "The sensor sees an object whose edges drift slowly; each measurement request (command 8) "
        "advances the scene by 1/26 s and is evaluated with the parameter set in RAM, whatever "
        "words the request carries. Command 11 is the reset of the analog maximum and minimum, "
        "except on boards other than 0 and 100, where a request with sixteen zero words is the "
        "256-word video block read.");
    parser.addHelpOption();
    parser.addVersionOption();
    AddOptions(parser);
    // Every kind of wrong usage ends with the same status; process() would
    // end an unknown option with 1. Once parse() has taken the arguments,
    // process() only answers --help and --version.
    if (!parser.parse(QCoreApplication::arguments())) {
        QString why = parser.errorText();
        // The message goes on with "; see --help", so a full stop at the end of Qt's text is taken
        // off.
        if (why.endsWith('.'))
            why.chop(1);
        std::fprintf(stderr, "tarnov-sensor-sim: %s; see --help\n", Shown(why).c_str());
        return kWrongUsage;
    }
    parser.process(app);
    // Comes after process(), which ends the program for --help and --version; these therefore work
    // even with a stray argument beside them.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tarnov-sensor-sim: unexpected argument \"%s\"; see --help\n",
                     Shown(parser.positionalArguments().constFirst()).c_str());
        return kWrongUsage;
    }

    // All three readers run before any result is tested, so one run can report a mistake in each
    // group of options.
    const std::optional<SensorConfig> config = ReadConfig(parser);
    const std::optional<LineOptions> line = ReadLine(parser);
    const std::optional<Faults> faults = ReadFaults(parser);
    // The order matters: FirmwareTextFits dereferences config and may run only once config is
    // known to hold a value.
    if (!config || !FirmwareTextFits(parser, *config) || !line || !faults)
        return kWrongUsage;
    if (!tarnov::sim::QuitOnSignals(app)) {
        std::perror("tarnov-sensor-sim: signal handlers");
        return kFailed;
    }
    tarnov::sim::PtyServer server(tarnov::sim::SensorModel(*config), *line);
    // Set before Start, so the faults hold from the first request on.
    server.SetFaults(*faults);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "tarnov-sensor-sim: %s\n", error.c_str());
        return kFailed;
    }
    std::printf("%s\n", server.DevicePath().c_str());
    // Into a pipe stdout is buffered in full. Without the flush, a program that started the
    // simulator and waits for the path would not see it while the event loop runs.
    std::fflush(stdout);
    // Returns when the application is told to quit, by a signal as set up above; its status
    // becomes the exit status once the overlaps are printed.
    const int status = app.exec();
    server.Stop();  // the count is final once the server thread is gone
    std::fprintf(stderr, "overlaps: %d\n", server.Overlaps());
    return status;
}
