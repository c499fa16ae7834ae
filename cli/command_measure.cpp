#include <QString>

#include <cstdio>
#include <string>

#include "app/parameter_ranges.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/sensor_session.h"
#include "cli/text_files.h"
#include "display/measurement_values.h"
#include "files/measurement_csv.h"
#include "link/exchanges.h"
#include "link/measurement_exchange.h"
#include "platform/io/timing.h"

namespace tarnov::cli {
namespace {

constexpr const char* kDefaultCount = "100";

OptionSpec CountOption()
{
    OptionSpec option = ValueOption("count", "N");
    option.positiveCount = true;
    return option;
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

void ReportRate(long count, double seconds)
{
    const QString rate = seconds > 0.0 ? QString::number(static_cast<double>(count) / seconds, 'f', 1)
                                       : QStringLiteral("-");
    PrintErrorLine(std::to_string(count) + " measurements in " + QString::number(seconds, 'f', 3).toStdString() +
                   " s: " + rate.toStdString() + " per s");
}

// Requests count measurements, each carrying vars, and writes a line for each reply.
int Measure(SensorSession& s, ParameterSet& vars, long count, StreamOutput& out, const std::string& failedWrite)
{
    std::string error;
    if (!out.Write(MeasurementCsvHeader(), error))
        return Fail(kFileFailed, failedWrite + error);
    MeasurementValues m;
    const double start = platform::Timer();
    for (long i = 0; i < count; ++i) {
        if (!RequestOneMeasurement(s.link, CopyVarsToPP(vars, s.sensor.softversion)))
            return s.LinkFailure();
        const double arrived = platform::Timer() - start;
        CopyMeasurement(s.link.pp, m, vars);
        if (!out.Write(MeasurementCsvLine(arrived, m), error))
            return Fail(kFileFailed, failedWrite + error);
    }
    ReportRate(count, platform::Timer() - start);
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
    return Measure(s, vars, std::stol(args.value("count", kDefaultCount)), out, failedWrite);
}

}  // namespace

Command MeasureCommand()
{
    return {"measure", "request measurements and write them as CSV",
            "tarnovctl measure --port DEVICE [--count N] [--csv FILE]",
            "Reads the parameter set from the sensor's RAM, then asks for N\n"
            "measurements one after the other, each request carrying that set as run\n"
            "mode does. Writes a header and one CSV line per reply: the time in s since\n"
            "the first request, Ledge, Redge, Mvalue, umValue, tVal, tol, edcnt,\n"
            "anaMax, anaMin. The rate goes to standard error at the end.\n\n" +
                std::string(kPortHelp) +
                "  --count N           how many measurements (default " + kDefaultCount + ")\n"
                "  --csv FILE          write the CSV to FILE instead of standard output (- for\n"
                "                      standard output). FILE is replaced once the sensor has\n"
                "                      answered and the header is written; a write that fails\n"
                "                      stops, keeping the lines written. Anything but a\n"
                "                      regular file (a device, a directory) is refused\n",
            Accepting({PortOption(), CountOption(), ValueOption("csv", "FILE")}),
            RunMeasure};
}

}  // namespace tarnov::cli
