// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/parameter_ranges.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/sensor_session.h"
#include "cli/text_files.h"
#include "display/measurement_values.h"
#include "files/export_description.h"
#include "files/measurement_csv.h"
#include "link/firmware_info.h"
#include "link/exchanges.h"
#include "link/measurement_exchange.h"
#include "platform/io/timing.h"
#include "platform/io/wall_clock.h"
#include "statistics/statistics_text.h"

namespace tarnov::cli {
namespace {

constexpr const char* kDefaultCount = "100";

OptionSpec CountOption()
{
    OptionSpec option = ValueOption("count", "N");
    option.count = true;
    return option;
}

OptionSpec DurationOption()
{
    OptionSpec option = ValueOption("duration", "S");
    option.seconds = true;
    return option;
}

// When a run ends; 0 is no limit.
struct Limits {
    long count = 0;
    double seconds = 0.0;
};

// The parser has checked the values. from_chars, as the C++ library's
// stod would read "0.5" by the locale Qt sets up.
Limits LimitsOf(const Arguments& args)
{
    Limits limits;
    const std::string count = args.value("count", args.has("duration") ? "0" : kDefaultCount);
    const std::string seconds = args.value("duration", "0");
    std::from_chars(count.data(), count.data() + count.size(), limits.count);
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), limits.seconds);
    return limits;
}

volatile std::sig_atomic_t g_stopAsked = 0;

extern "C" void AskToStop(int)
{
    g_stopAsked = 1;
}

// Ctrl+C or SIGTERM ends a run between two measurements, with the summary; a
// second one ends it at once. A reader that went away (head) shows as EPIPE
// on the next write instead of a SIGPIPE that kills without the summary.
void StopOnSignals()
{
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

enum class Written { Done, ReaderGone, Failed };

// Standard output's reader went away: the end a pipe into head asks for, not
// a failure. Each line went out whole in one write, so none is cut. A failed
// write to standard output leaves its reason in errno.
Written WriteText(StreamOutput& out, bool toStandardOutput, const std::string& text, std::string& error)
{
    if (out.Write(text, error))
        return Written::Done;
    return toStandardOutput && errno == EPIPE ? Written::ReaderGone : Written::Failed;
}

// The parameter set run mode would carry after the GUI's GET from RAM.
bool ReadParameterSet(SensorSession& s, ParameterSet& vars)
{
    SensorSession::Pause();
    if (!RequestParameterSet(s.link, RAM, s.StartValues()))
        return false;
    CopyPPtoVars(s.link.pp, vars);
    CorrectParameterSet(vars, s.sensor.ccdvirtpixel);
    return true;
}

// What the file's '#' lines say. The firmware text is read as the GUI's port
// set-up reads it; a sensor that does not send it is still measured, and the
// file then names no firmware.
ExportDescription DescribeMeasurements(SensorSession& s, const ParameterSet& vars)
{
    SensorSession::Pause();
    GetVERSIONInfo(s.link, s.sensor.pcbtype);
    return DescribeExport("TARNOV measurement log", "tarnovctl " TARNOV_VERSION, s.link, s.sensor, vars);
}

void ReportRate(long count, double seconds)
{
    const QString rate = seconds > 0.0 ? QString::number(static_cast<double>(count) / seconds, 'f', 1)
                                       : QStringLiteral("-");
    PrintErrorLine(std::to_string(count) + " measurements in " + QString::number(seconds, 'f', 3).toStdString() +
                   " s: " + rate.toStdString() + " per s");
}

// The quality statistics of the run, one line a quantity.
void ReportStatistics(const QualityStatistics& quality)
{
    std::istringstream lines(StatisticsSummary(quality));
    for (std::string line; std::getline(lines, line);)
        PrintErrorLine(line);
}

// Requests measurements until a limit, a signal or the reader's end, each
// carrying vars, and writes a line for each reply.
int Measure(SensorSession& s, ParameterSet& vars, const Limits& limits, StreamOutput& out, bool toStandardOutput,
            const std::string& failedWrite)
{
    std::string error;
    Written written = WriteText(out, toStandardOutput, MeasurementCsvHeader(DescribeMeasurements(s, vars)), error);
    MeasurementValues m;
    QualityStatistics quality;
    const double start = platform::Timer();
    long lines = 0;
    while (written == Written::Done && (limits.count == 0 || lines < limits.count) && g_stopAsked == 0 &&
           (limits.seconds <= 0.0 || platform::Timer() - start < limits.seconds)) {
        if (!RequestOneMeasurement(s.link, CopyVarsToPP(vars, s.sensor.softversion))) {
            ReportStatistics(quality);
            return s.LinkFailure();
        }
        const double arrived = platform::Timer() - start;
        CopyMeasurement(s.link.pp, m, vars);
        written = WriteText(out, toStandardOutput, MeasurementCsvLine(platform::WallClock(), arrived, m), error);
        if (written == Written::Done) {
            ++lines;
            quality.Add(m);  // as the lines written, which the count below tells
        }
    }
    ReportStatistics(quality);
    if (written == Written::Failed)
        return Fail(kFileFailed, failedWrite + error);
    ReportRate(lines, platform::Timer() - start);
    return kSuccess;
}

int RunMeasure(const Arguments& args)
{
    const std::string path = args.value("csv");
    const std::string failedWrite =
        path.empty() || IsStandardOutput(path) ? "Cannot write the measurements: "
                                               : "Cannot write the measurements to \"" + path + "\": ";
    // A file that could never be written fails before the sensor is asked;
    // but the file itself is made only once the sensor answered, so a port
    // that does not open leaves an old file as it was.
    if (const std::string refusal = path.empty() ? std::string() : SaveRefusal(path); !refusal.empty())
        return Fail(kFileFailed, failedWrite + refusal);

    SensorSession s;
    ParameterSet vars;
    if (!s.Open(args.value("port")))
        return kSensorFailed;
    if (!ReadParameterSet(s, vars))
        return s.LinkFailure();
    StreamOutput out(path);
    StopOnSignals();
    return Measure(s, vars, LimitsOf(args), out, path.empty() || IsStandardOutput(path), failedWrite);
}

}  // namespace

Command MeasureCommand()
{
    return {"measure", "request measurements and write them as CSV",
            "tarnovctl measure --port DEVICE [--count N] [--duration S] [--csv FILE]",
            "Reads the parameter set from the sensor's RAM and its firmware text, then\n"
            "asks for N measurements one after the other, each request carrying that\n"
            "set as run mode does. Writes '#' lines naming the sensor type, firmware\n"
            "text, port, parameter set, program version and start time, a line of\n"
            "column names with their units, and one CSV line per reply, each flushed\n"
            "at once: the wall-clock time (ISO 8601), the time in s since the first\n"
            "request, Ledge, Redge, Mvalue, umValue, tVal, tol, edcnt, anaMax,\n"
            "anaMin. Ctrl+C (SIGINT) or SIGTERM\n"
            "ends the run after the reply awaited, and a reader that goes away (as\n"
            "head does) after the last line it took; both end with status 0. The quality\n"
            "statistics of the replies (count, mean, s, min, max, out of band, Cp, Cpk;\n"
            "the band tVal ± tol as the sensor reports it, applied to Mvalue), then the\n"
            "count and rate go to standard error at the end.\n\n" +
                std::string(kPortHelp) +
                "  --count N           how many measurements (default " + kDefaultCount + ", or no\n"
                "                      limit with --duration); 0: until stopped\n"
                "  --duration S        stop asking S seconds (e.g. 2 or 0.5) after the first\n"
                "                      request; with --count, whichever comes first\n"
                "  --csv FILE          write the CSV to FILE instead of standard output (- for\n"
                "                      standard output). FILE is replaced once the sensor has\n"
                "                      answered and the header is written; a write that fails\n"
                "                      stops, keeping the lines written. Anything but a\n"
                "                      regular file (a device, a directory) is refused\n",
            Accepting({PortOption(), CountOption(), DurationOption(), ValueOption("csv", "FILE")}),
            RunMeasure};
}

}  // namespace tarnov::cli
