#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

#include "app/parameter_ranges.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/sensor_session.h"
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

// Where the CSV goes: FILE, or standard output without --csv. Every line is
// flushed as it is written.
class CsvOutput {
public:
    // False with the reason when FILE cannot be written.
    bool Open(const std::string& path, std::string& error)
    {
        bool opened = false;
        if (path.empty()) {
            opened = file_.open(stdout, QIODevice::WriteOnly);
        } else {
            file_.setFileName(QString::fromStdString(path));
            opened = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        if (!opened)
            error = file_.errorString().toStdString();
        return opened;
    }

    bool Write(const std::string& text)
    {
        const auto size = static_cast<qint64>(text.size());
        return file_.write(text.data(), size) == size && file_.flush();
    }

    std::string error() const { return file_.errorString().toStdString(); }

private:
    QFile file_;
};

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
int Measure(SensorSession& s, ParameterSet& vars, long count, CsvOutput& out)
{
    const std::string failedWrite = "Cannot write the measurements: ";
    if (!out.Write(MeasurementCsvHeader()))
        return Fail(kFileFailed, failedWrite + out.error());
    MeasurementValues m;
    const double start = platform::Timer();
    for (long i = 0; i < count; ++i) {
        if (!RequestOneMeasurement(s.link, CopyVarsToPP(vars, s.sensor.softversion)))
            return s.LinkFailure();
        const double arrived = platform::Timer() - start;
        CopyMeasurement(s.link.pp, m, vars);
        if (!out.Write(MeasurementCsvLine(arrived, m)))
            return Fail(kFileFailed, failedWrite + out.error());
    }
    ReportRate(count, platform::Timer() - start);
    return kSuccess;
}

int RunMeasure(const Arguments& args)
{
    const std::string path = args.value("csv");
    CsvOutput out;
    std::string error;
    if (!out.Open(path, error))
        return Fail(kFileFailed, "Cannot open \"" + path + "\" for the measurements: " + error);

    SensorSession s;
    ParameterSet vars;
    if (!s.Open(args.value("port")))
        return kSensorFailed;
    if (!ReadParameterSet(s, vars))
        return s.LinkFailure();
    return Measure(s, vars, std::stol(args.value("count", kDefaultCount)), out);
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
                "  --csv FILE          write the CSV to FILE (replaced) instead of standard output\n",
            Accepting({PortOption(), CountOption(), ValueOption("csv", "FILE")}),
            RunMeasure};
}

}  // namespace tarnov::cli
