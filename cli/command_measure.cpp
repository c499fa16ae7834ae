// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "cli/commands.h"
#include "cli/mqtt_options.h"
#include "cli/output.h"
#include "cli/rule_options.h"
#include "cli/run_limits.h"
#include "cli/sensor_session.h"
#include "cli/stop_signals.h"
#include "cli/text_files.h"
#include "files/export_description.h"
#include "files/measurement_csv.h"
#include "link/measurement_exchange.h"
#include "model/frame.h"
#include "model/measurement_values.h"
#include "model/parameter_ranges.h"
#include "model/statistics_text.h"
#include "platform/io/timing.h"
#include "platform/io/wall_clock.h"
#include "publish/mqtt_messages.h"
#include "publish/mqtt_publisher.h"

namespace tarnov::cli {
namespace {

constexpr const char* kDefaultCount = "100";

// Where the lines go: a CSV file or standard output, or nowhere when only
// published.
struct CsvOutput {
    std::unique_ptr<StreamOutput> stream;
    bool toStandardOutput = false;
};

enum class Written { Done, ReaderGone, Failed };

// Standard output's reader went away: the end a pipe into head asks for, not
// a failure. Each line went out whole in one write, so none is cut. A failed
// write to standard output leaves its reason in errno.
Written WriteText(CsvOutput& out, const std::string& text, std::string& error)
{
    if (!out.stream || out.stream->Write(text, error))
        return Written::Done;
    return out.toStandardOutput && errno == EPIPE ? Written::ReaderGone : Written::Failed;
}

// The whole port set-up, as the GUI makes it: vars becomes the parameter
// set run mode would carry after the GET from RAM. The firmware text is read
// too; a sensor that does not send it is still measured, and the file then
// names no firmware.
SessionNeeds MeasurementNeeds(SensorSession& s, ParameterSet& vars)
{
    SessionNeeds needs;
    needs.parameterSet = [&s, &vars](bool came) {
        if (!came) {
            s.LinkFailure();
            return false;
        }
        CopyPPtoVars(s.link.pp, vars);
        CorrectParameterSet(vars, s.sensor.ccdvirtpixel);
        return true;
    };
    needs.firmware = [](int /*waiting*/) {};
    return needs;
}

// What the file's '#' lines say.
ExportDescription DescribeMeasurements(SensorSession& s, const ParameterSet& vars)
{
    return DescribeExport("TARNOV measurement log", "tarnovctl " TARNOV_VERSION, s.link, s.sensor, vars);
}

void ReportRate(std::int64_t count, double seconds)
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

void PrintPublisherEvents(MqttPublisher* publisher)
{
    if (publisher)
        for (const std::string& event : publisher->TakeEvents())
            PrintMqttEvent(event);
}

// Gives the broker patience for what is queued, then says what it took.
// False when a message was dropped or never taken.
bool FinishPublishing(MqttPublisher& publisher, std::chrono::milliseconds patience)
{
    if (const auto status = publisher.CurrentStatus();
        status.waiting > 0 && status.state != MqttPublisher::Status::State::Connected)
        PrintMqttEvent("waiting up to " + QString::number(patience.count() / 1000.0).toStdString() +
                       " s for the broker to take the messages queued");
    const std::uint64_t undelivered = publisher.Finish(patience);
    PrintPublisherEvents(&publisher);
    const MqttPublisher::Status status = publisher.CurrentStatus();
    std::string summary = "published " + std::to_string(status.measured) + ", delivered " +
                          std::to_string(status.delivered) + ", dropped " + std::to_string(status.dropped) +
                          ", undelivered " + std::to_string(undelivered) + " to " +
                          MeasurementTopic(publisher.config().address, publisher.config().sensorId);
    if (status.refused > 0)
        summary += "; the broker refused " + std::to_string(status.refused) + ": " + status.refusal;
    PrintMqttEvent(summary);
    return status.dropped == 0 && undelivered == 0;
}

// Garbled replies one after the other (another sync word or echo than a
// measurement's) that end a run: the line then carries noise, not the
// sensor's measurements.
constexpr int kGarbledInRowLimit = 10;

// Counts garbled replies, which are neither written nor published; says
// whether so many came in a row that the run must end.
class GarbledReplies {
public:
    bool TakeGarbled()
    {
        ++count_;
        return ++inRow_ >= kGarbledInRowLimit;
    }
    void TakeGood() { inRow_ = 0; }
    void Report() const
    {
        if (count_ > 0)
            PrintErrorLine(std::to_string(count_) + " garbled replies not taken (not a measurement's sync word and echo)");
    }

private:
    std::int64_t count_ = 0;
    int inRow_ = 0;
};

// Requests measurements until a limit, a signal or the reader's end, each
// carrying vars, and writes a line for each reply and publishes it.
int Measure(SensorSession& s, ParameterSet& vars, const ExportDescription& description, const RunLimits& limits,
            CsvOutput& out, MqttPublisher* publisher, RuleWatch* rules, const std::string& failedWrite)
{
    std::string error;
    // The header goes out with the first line: a file is replaced only once
    // there is a measurement for it, so a sensor that answers the set-up and
    // then falls silent leaves the old file as it was.
    std::string header = MeasurementCsvHeader(description, kFromFirstRequest);
    Written written = Written::Done;
    MeasurementValues m;
    QualityStatistics quality;
    const double start = platform::Timer();
    std::int64_t lines = 0;
    GarbledReplies garbled;
    int status = kSuccess;
    while (written == Written::Done && !StopAsked() && limits.Allow(lines, platform::Timer() - start)) {
        if (!RequestOneMeasurement(s.link, CopyVarsToPP(vars, s.sensor.softversion))) {
            status = s.LinkFailure();
            break;
        }
        if (!AnswersRequest(s.link.szReadBuf, cmd::Measurement)) {
            if (!garbled.TakeGarbled())
                continue;
            status = Fail(kSensorFailed, std::to_string(kGarbledInRowLimit) +
                                             " garbled replies in a row: the line carries noise, not measurements");
            break;
        }
        garbled.TakeGood();
        const double arrived = platform::Timer() - start;
        const WallTime at = platform::WallClock();
        CopyMeasurement(s.link.pp, m, vars);
        written = WriteText(out, std::exchange(header, {}) + MeasurementCsvLine(at, arrived, m), error);
        if (written == Written::Done) {
            ++lines;
            quality.Add(m);  // as the lines written, which the count below tells
            if (rules)  // seq as the publisher numbers the same measurement
                rules->Take({static_cast<std::uint64_t>(lines), at, static_cast<double>(m.Mvalue)});
            if (publisher)
                publisher->Publish(at, m);
        }
        PrintPublisherEvents(publisher);
    }
    ReportStatistics(quality);
    garbled.Report();
    if (status == kSuccess && written == Written::Failed)
        status = Fail(kFileFailed, failedWrite + error);
    if (status == kSuccess)
        ReportRate(lines, platform::Timer() - start);
    return status;
}

std::unique_ptr<MqttPublisher> StartPublishing(const PublisherConfig& config, const ExportDescription& description)
{
    PrintMqttEvent("publishing to " + MqttUrl(config.address) + " as " + config.sensorId);
    auto publisher = std::make_unique<MqttPublisher>(config, InfoMessage(config.sensorId, description));
    PrintPublisherEvents(publisher.get());  // a warning about the settings, before the first measurement
    return publisher;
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
    // The broker's settings are checked before the sensor is asked, too.
    std::optional<PublisherConfig> publishing;
    if (args.has("mqtt")) {
        std::string refusal;
        publishing = ResolvePublishSettings(PublishSettingsOf(args), args.value("port"), refusal);
        if (!publishing)
            return Fail(kWrongUsage, refusal);
    }

    std::string ruleRefusal;
    const std::optional<ControlChartSettings> ruleSettings = RuleSettingsOf(args, ruleRefusal);
    if (!ruleRefusal.empty())
        return Fail(kWrongUsage, ruleRefusal);
    std::unique_ptr<RuleWatch> rules = ruleSettings ? std::make_unique<RuleWatch>(*ruleSettings) : nullptr;

    SensorSession s;
    ParameterSet vars;
    if (!s.Open(args.value("port"), MeasurementNeeds(s, vars)))
        return kSensorFailed;
    const ExportDescription description = DescribeMeasurements(s, vars);
    const std::unique_ptr<MqttPublisher> publisher = publishing ? StartPublishing(*publishing, description) : nullptr;
    if (rules && publisher)
        rules->PublishTo(*publisher);
    // Published only, the lines go nowhere unless a file or "-" is named.
    CsvOutput out;
    if (!publisher || !path.empty())
        out.stream = std::make_unique<StreamOutput>(path);
    out.toStandardOutput = path.empty() || IsStandardOutput(path);
    StopOnSignals();
    const RunLimits limits = LimitsOf(args, args.has("duration") ? "0" : kDefaultCount);
    int status = Measure(s, vars, description, limits, out, publisher.get(), rules.get(), failedWrite);
    if (publisher && !FinishPublishing(*publisher, BrokerPatienceOf(args)) && status == kSuccess)
        status = kBrokerFailed;
    return status;
}

CommandSpec MeasureOptions()
{
    std::vector<OptionSpec> options = {PortOption(), CountOption(), DurationOption(), ValueOption("csv", "FILE")};
    for (OptionSpec& option : MqttOptions(true, false))
        options.push_back(option);
    for (OptionSpec& option : RuleOptions())
        options.push_back(option);
    return Accepting(options);
}

}  // namespace

Command MeasureCommand()
{
    return {"measure", "request measurements and write them as CSV",
            "tarnovctl measure --port DEVICE [--count N] [--duration S] [--csv FILE]\n"
            "                  [--mqtt URL [--sensor-id ID] [--mqtt-credentials FILE] [--mqtt-ca FILE]\n"
            "                   [--mqtt-queue N]] [--rules [--baseline N]]",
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
            "count and rate go to standard error at the end.\n\n"
            "With --mqtt each reply is also published, QoS 1, as one JSON message on\n"
            "PREFIX/ID/measurement: seq (from 1), time (ISO 8601), Ledge, Redge, Mvalue,\n"
            "umValue, tVal, tol, edcnt, anaMax, anaMin; PREFIX/ID/info holds, retained,\n"
            "the sensor type, firmware text, parameter set, port and program, and\n"
            "PREFIX/ID/status \"online\", or \"offline\" after the end or, as the last\n"
            "will, when the program vanishes. The lines then go only to a --csv FILE\n"
            "(or - for standard output). Publishing never holds up measuring: while the\n"
            "broker is away the messages wait in a queue and the program reconnects\n"
            "(after 0.5 s, doubling to 30 s). At the end the broker gets up to 10 s for\n"
            "what is queued; then 'mqtt: published N, delivered N, dropped N,\n"
            "undelivered N' goes to standard error, and the status is 4 when a message\n"
            "was dropped or not delivered. With --rules, each violation is also published\n"
            "once, QoS 1, as JSON on PREFIX/ID/alarm (rule, name, seq, time, value, limits,\n"
            "points) and PREFIX/ID/state holds, retained, \"in control\" or the rule open\n"
            "(\"Rule 5: 6 in a row rising or falling\") until 25 measurements break none.\n\n" +
                std::string(kPortHelp) +
                "  --count N           how many measurements (default " + kDefaultCount + ", or no\n"
                "                      limit with --duration); 0: until stopped\n"
                "  --duration S        stop asking S seconds (e.g. 2 or 0.5) after the first\n"
                "                      request; with --count, whichever comes first\n"
                "  --csv FILE          write the CSV to FILE instead of standard output (- for\n"
                "                      standard output). FILE is replaced once the first\n"
                "                      measurement is written with the header; a write that\n"
                "                      fails stops, keeping the lines written. Anything but a\n"
                "                      regular file (a device, a directory) is refused\n" +
                MqttHelp(true) + kRuleHelp + kBaselineHelp,
            MeasureOptions(),
            RunMeasure};
}

}  // namespace tarnov::cli
