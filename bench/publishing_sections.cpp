// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/publishing_sections.h"

#include <QTemporaryDir>

#include <regex>
#include <stdexcept>
#include <string>

#include "bench/child_run.h"
#include "bench/sensor_process.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/published_counts.h"

namespace tarnov::bench {
namespace {

// Runs tarnovctl measure twice as a child process, first writing just a CSV and then also
// publishing to a broker started here, and turns the two summaries into report rows. Measure gives
// each run a simulated sensor of its own and keeps the child's standard error, from which
// ReadSummary picks the figures into a MeasureRun. PacedRunWithPublishing subtracts the plain
// run's CPU from the publishing run's to get the cost of a message. The broker must be up before
// the second run, and the temporary folder must outlive both.
struct MeasureRun {
    std::int64_t count = 0;
    double seconds = 0.0;  // from the first request to the last reply, as tarnovctl counts
    double cpu = 0.0;      // tarnovctl's whole run: start-up, measuring, the broker's last messages
    int exitStatus = 0;
    testing::PublishedCounts counts;  // with publishing only
    double rate() const { return seconds > 0.0 ? static_cast<double>(count) / seconds : 0.0; }
};

// "N measurements in S s: R per s" and "mqtt: published N, delivered N,
// dropped N, undelivered N" from tarnovctl's standard error.
MeasureRun ReadSummary(const ChildRun& child, bool publishing)
{
    MeasureRun run;
    run.cpu = child.cpu;
    run.exitStatus = child.exitStatus;
    std::smatch found;
    const std::string& err = child.standardError;
    // Group 1 is the count and group 2 the seconds: "1600 measurements in 60.0 s:" gives 1600 and
    // 60.0, so rate() is 26.67.
    if (!std::regex_search(err, found, std::regex(R"((\d+) measurements in ([0-9.]+) s:)")))
        throw std::runtime_error("tarnovctl measure printed no rate:\n" + err);
    run.count = std::stol(found[1]);
    run.seconds = std::stod(found[2]);
    if (!publishing)
        return run;
    run.counts = testing::CountsIn(err);
    // A negative count stands for a delivery line that was not found. Zero passes here and is
    // stopped by PacedRunWithPublishing before it divides.
    if (run.counts.published < 0)
        throw std::runtime_error("tarnovctl measure --mqtt printed no delivery counts:\n" + err);
    return run;
}

// One tarnovctl measure on a paced simulator of its own; mqttUrl empty: no publishing.
MeasureRun Measure(double seconds, const std::string& mqttUrl, const QTemporaryDir& dir, const std::string& name)
{
    // Stopped by its destructor on return, so the second run starts on a fresh simulator and not
    // on the first one's state.
    SensorProcess sensor;
    const std::string folder = dir.path().toStdString();
    std::vector<std::string> arguments{"measure", "--port", sensor.device(), "--duration", Fixed(seconds, 1),
                                       "--csv", folder + "/" + name + ".csv"};
    if (!mqttUrl.empty())
        arguments.insert(arguments.end(), {"--mqtt", mqttUrl, "--sensor-id", "paced"});
    const ChildRun child = RunToEnd(TARNOVCTL_PATH, arguments, folder + "/" + name + ".err");
    return ReadSummary(child, !mqttUrl.empty());
}

// Both rates are in measurements a second: 26.40 against a limit of 26.67 gives "99.0 %".
std::string Share(double rate, double lineLimit)
{
    return Fixed(100.0 * rate / lineLimit, 1) + " %";
}

}  // namespace

std::vector<Row> PacedRunWithPublishing(double seconds, double lineLimit, double share)
{
    testing::MosquittoBroker broker;
    broker.Start();
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the CSV files");
    // Both runs get the same duration, so start-up and measuring cost about the same in each and
    // largely cancel in the subtraction below.
    const MeasureRun without = Measure(seconds, "", dir, "without");
    const MeasureRun with = Measure(seconds, broker.url("bench"), dir, "with");
    const testing::PublishedCounts& took = with.counts;
    const double cycle = 1.0 / lineLimit;
    if (took.published == 0)
        throw std::runtime_error("tarnovctl measure --mqtt published nothing:\n" + broker.log());
    // With 1.30 s of CPU against 1.14 s over 1600 messages this is 0.16 / 1600 = 0.0001 s, shown
    // as 100 µs, or 0.27 % of a 37.5 ms cycle.
    const double extra = (with.cpu - without.cpu) / static_cast<double>(took.published);
    // Matching counts are not enough: a message dropped or left undelivered, or an exit status
    // other than 0, fails the row too.
    const bool allTaken = took.published == with.count && took.delivered == took.published && took.dropped == 0 &&
                          took.undelivered == 0 && with.exitStatus == 0;
    return {
        {"tarnovctl measure, paced line, publishing to a broker on loopback: measurements",
         Fixed(with.rate(), 2) + " /s = " + Share(with.rate(), lineLimit) + " of " + Fixed(lineLimit, 2) +
             " /s (without publishing: " + Fixed(without.rate(), 2) + " /s = " + Share(without.rate(), lineLimit) +
             ")",
         ">= " + Fixed(100.0 * share, 0) + " %", with.rate() / lineLimit >= share},
        {"tarnovctl measure --mqtt, paced line: what the broker took",
         "published " + std::to_string(took.published) + " of " + std::to_string(with.count) + " measured, delivered " +
             std::to_string(took.delivered) + ", dropped " + std::to_string(took.dropped) + ", undelivered " +
             std::to_string(took.undelivered) + "; exit status " + std::to_string(with.exitStatus),
         "every one", allTaken},
        {"tarnovctl measure, paced line: the publisher's CPU a message (CPU with publishing less without, over the "
         "messages), as a share of the cycle",
         Fixed(extra * 1e6, 0) + " µs = (" + Fixed(with.cpu, 3) + " s − " + Fixed(without.cpu, 3) + " s) / " +
             std::to_string(took.published) + " = " + Fixed(100.0 * extra / cycle, 2) + " % of the " +
             Fixed(cycle * 1e3, 1) + " ms cycle",
         "< 1 % of the cycle", extra < 0.01 * cycle},
    };
}

}  // namespace tarnov::bench
