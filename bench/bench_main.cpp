// SPDX-License-Identifier: GPL-3.0-or-later
// tarnov-bench: how fast the program's live modes run against the simulated
// sensor, what they cost, how long start-up takes and how much memory the
// program holds. Prints one Markdown table.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_app.h"
#include "bench/cycle_clock.h"
#include "bench/paint_counter.h"
#include "bench/plant_view_section.h"
#include "bench/publishing_sections.h"
#include "bench/replay_sections.h"
#include "bench/report.h"
#include "bench/resources.h"
#include "bench/sensor_process.h"
#include "bench/session.h"
#include "bench/statistics_sections.h"
#include "bench/taps.h"
#include "sim/pty_end.h"

namespace tarnov::bench {
namespace {

// Runs the chosen live-mode sections in turn, or all of them when none is named, and prints their
// rows as one table. The sections written here each start a sensor of their own (or a pty that
// nobody answers), open a Session on it, let taps mark a CycleClock while the mode runs, and turn
// the marks and the Spent times into rows. Results collects these until Bench joins them. A missed
// goal shows only in the table, as Bench still returns 0; an exception in a section ends the run
// before anything is printed.
constexpr double kLineBytesPerSecond = 19200.0 / 10.0;  // 8N1: 10 bits a byte
constexpr int kRunCycleBytes = 36 + 36;
// One measurement, then four blocks of a 36-byte request and 64 two-byte words each: 72 + 4 * 164
// = 728 bytes.
constexpr int kVideo64CycleBytes = kRunCycleBytes + 4 * (36 + 128);
// One measurement, then a single block of 256 two-byte words: 72 + 36 + 512 = 620 bytes.
constexpr int kVideo256CycleBytes = kRunCycleBytes + 36 + 512;
// Line check, hardware description, GET and firmware text, each request and answer.
constexpr int kStartUpBytes = (36 + 36) + (36 + 36) + (36 + 36) + (36 + 72);
constexpr double kStartUpPauses = 3 * 0.1;

constexpr double kPacedSeconds = 10.0;
constexpr double kInstantSeconds = 5.0;
constexpr double kWarmUpSeconds = 1.0;  // left out of every rate
// Run mode therefore passes from about 26.13 /s, 98 % of the line's 26.67 /s.
constexpr double kLineShare = 0.98;
constexpr double kInstantRate = 5000.0;
constexpr double kSilentCpu = 0.02;
constexpr double kRunningCpu = 0.10;
constexpr double kLaunchMargin = 1.10;
constexpr double kPeakMegabytes = 100.0;

// Cycles a second when the line carries bytes without a gap: 1920 / 72 = 26.67 for run mode, 1920
// / 728 = 2.64 for the 64-word video cycle.
double LineLimit(int bytesPerCycle)
{
    return kLineBytesPerSecond / bytesPerCycle;
}

// The verdict uses the unrounded share, so a share of 0.9796 prints as 98.0 % and still misses the
// goal. A rate of 26.4 /s at 72 bytes a cycle is 99.0 % of 26.67 and meets it.
Row LineRateRow(const std::string& what, double rate, int bytesPerCycle)
{
    const double limit = LineLimit(bytesPerCycle);
    const double share = rate / limit;
    return {what, Fixed(rate, 2) + " /s = " + Fixed(100.0 * share, 1) + " % of " + Fixed(limit, 2) + " /s",
            ">= " + Fixed(100.0 * kLineShare, 0) + " %", share >= kLineShare};
}

// The goal is a fraction of one core and must be undercut, not just reached: 0.5 s of CPU in 10 s
// is 5.00 %, which meets a goal of 0.10.
Row CpuRow(const std::string& what, const Spent& spent, double goal)
{
    return {what, Fixed(100.0 * spent.cpuPerWall(), 2) + " % of a core (" + Fixed(spent.cpu, 3) + " s in " +
                      Fixed(spent.wall, 2) + " s)",
            "< " + Fixed(100.0 * goal, 0) + " %", spent.cpuPerWall() < goal};
}

// Bench prints the three lists in this order, whatever order the sections ran in, so a section
// picks a row's place by the list it pushes to.
struct Results {
    std::vector<Row> rates;
    std::vector<Row> cpu;
    std::vector<Row> rest;
};

// Launch to window and run mode on the paced line, on one sensor.
void PacedRunMode(Results& results)
{
    SensorProcess sensor;
    Session session(sensor.device());
    // 324 bytes at 1920 a second take 0.169 s; with 0.3 s of pauses the limit is 0.469 s, and a
    // launch passes up to 110 % of that, 0.516 s.
    const double limit = kStartUpBytes / kLineBytesPerSecond + kStartUpPauses;
    const Session::Launch& launch = session.launch();
    // The pause of 0.3 s and the goal of 110 % are written out in these texts, so they must be
    // changed along with kStartUpPauses and kLaunchMargin.
    results.rest.push_back({"launch to window: Program built, start-up exchanges, PANEL exposed",
                            Fixed(launch.total(), 3) + " s = " + Fixed(100.0 * launch.total() / limit, 1) + " % of " +
                                Fixed(limit, 3) + " s (line " + Fixed(kStartUpBytes / kLineBytesPerSecond, 3) +
                                " s + pauses 0.3 s); built " + Fixed(launch.build, 3) + " s, start-up " +
                                Fixed(launch.startUp, 3) + " s, first paint " + Fixed(launch.expose, 3) + " s",
                            "<= 110 %", launch.total() <= kLaunchMargin * limit});

    CycleClock replies(1000);
    Spent spent;
    {
        // The tap calls back into replies by reference, so it lives in an inner scope that ends
        // before the clock is read and long before the clock or the session goes away.
        ReplyTap tap(session.program().link, [&] { replies.Mark(); });
        spent = session.Run(kPacedSeconds);
    }
    results.rates.push_back(LineRateRow("run mode, paced line: measurements", replies.Rate(1, kWarmUpSeconds),
                                        kRunCycleBytes));
    results.cpu.push_back(CpuRow("CPU while running on the paced line", spent, kRunningCpu));
}

// Run mode on a network serial server in raw TCP mode, paced as the serial
// line is: the same limit, since the simulator spaces its bytes as 19200
// baud does.
void PacedRunModeOverTcp(Results& results)
{
    SensorProcess sensor({"--tcp", "0"});
    Session session(sensor.device());
    CycleClock replies(1000);
    {
        ReplyTap tap(session.program().link, [&] { replies.Mark(); });
        session.Run(kPacedSeconds);
    }
    results.rates.push_back(LineRateRow("run mode, paced line over TCP (tarnov-sensor-sim --tcp): measurements",
                                        replies.Rate(1, kWarmUpSeconds), kRunCycleBytes));
}

// Run mode on a paced half-duplex line with a GET pressed every second: the
// GETs go between two measurements, so the measurements share the line with
// them. The limit is the line less the GETs' bytes.
void PacedRunModeWithActions(Results& results)
{
    SensorProcess sensor({"--half-duplex"});
    Session session(sensor.device());
    Program& p = session.program();
    int gets = 0;
    QTimer everySecond;
    everySecond.setInterval(1000);
    // The timer fires while session.Run is still inside its click on BTNRun, because the running
    // mode keeps handling events. gets counts the presses for the sums below.
    QObject::connect(&everySecond, &QTimer::timeout, [&] {
        ++gets;
        QTest::mouseClick(p.main().BTNGet, Qt::LeftButton);
    });
    CycleClock replies(1000);
    Spent spent;
    {
        ReplyTap tap(p.link, [&] { replies.Mark(); });
        everySecond.start();
        spent = session.Run(kPacedSeconds);
        everySecond.stop();
    }
    // The tap marks the GETs' replies too, so one reply for each press is taken off. Both counts
    // cover the whole run, which is why they are divided by its full wall time and not passed
    // through CycleClock::Rate.
    const double rate = static_cast<double>(replies.count() - static_cast<std::size_t>(gets)) / spent.wall;
    const double getBytesPerSecond = gets * kRunCycleBytes / spent.wall;  // a GET: request and reply, as a measurement
    // With 10 GETs in 10 s the GETs take 72 bytes a second, which leaves (1920 - 72) / 72 = 25.67
    // measurements a second as the limit.
    const double limit = (kLineBytesPerSecond - getBytesPerSecond) / kRunCycleBytes;
    const double share = rate / limit;
    results.rates.push_back({"run mode, paced half-duplex line, a GET every second: measurements",
                             Fixed(rate, 2) + " /s = " + Fixed(100.0 * share, 1) + " % of " + Fixed(limit, 2) +
                                 " /s (the line less the GETs)",
                             ">= " + Fixed(100.0 * kLineShare, 0) + " %", share >= kLineShare});
}

// Run mode on a paced half-duplex line with a SEND pressed every second, to
// a sensor that never answers SEND: the first SEND waits out the whole limit
// (so the program learns it), every later one frees the line a guard after
// its frame. The rate after the first SEND, against the line's limit.
void PacedRunModeWithQuietSends(Results& results)
{
    constexpr double kSeconds = 60.0;
    constexpr double kAfterFirstSend = 1.0 + 1.5 + 0.5;  // pressed at 1 s, its limit, a margin
    constexpr double kQuietSendShare = 0.90;
    SensorProcess sensor({"--half-duplex", "--no-send-answer"});
    Session session(sensor.device());
    Program& p = session.program();
    QTimer everySecond;
    everySecond.setInterval(1000);
    QObject::connect(&everySecond, &QTimer::timeout, [&] { QTest::mouseClick(p.main().BTNSend, Qt::LeftButton); });
    CycleClock replies(static_cast<std::size_t>(kSeconds * 30));
    {
        ReplyTap tap(p.link, [&] { replies.Mark(); });
        everySecond.start();
        session.Run(kSeconds);
        everySecond.stop();
    }
    const double rate = replies.Rate(1, kAfterFirstSend);
    const double limit = LineLimit(kRunCycleBytes);
    const double share = rate / limit;
    results.rates.push_back({"run mode, paced half-duplex line, a SEND every second to a sensor that never answers "
                             "SEND: measurements after the first SEND",
                             Fixed(rate, 2) + " /s = " + Fixed(100.0 * share, 1) + " % of " + Fixed(limit, 2) + " /s",
                             ">= " + Fixed(100.0 * kQuietSendShare, 0) + " %", share >= kQuietSendShare});
}

// Run mode on a paced line where every 100th measurement reply is noise:
// the garbled ones are not taken, and run mode goes on at once. The
// measurements taken against 99 % of the line's limit.
void PacedRunModeWithNoise(Results& results)
{
    SensorProcess sensor({"--garbage-every", "100", "--fault-commands", "8"});
    Session session(sensor.device());
    Program& p = session.program();
    CycleClock taken(1000);
    p.measurementSinks.Add(&taken, [&taken](const MeasurementValues&) { taken.Mark(); });
    session.Run(kPacedSeconds);
    p.measurementSinks.Remove(&taken);
    const double rate = taken.Rate(1, kWarmUpSeconds);
    const double limit = 0.99 * LineLimit(kRunCycleBytes);
    const double share = rate / limit;
    results.rates.push_back({"run mode, paced line, every 100th reply noise: measurements taken",
                             Fixed(rate, 2) + " /s = " + Fixed(100.0 * share, 1) + " % of " + Fixed(limit, 2) +
                                 " /s (99 % of the line's limit)",
                             ">= " + Fixed(100.0 * kLineShare, 0) + " %", share >= kLineShare});
}

// words, blocksPerCycle and bytesPerCycle must describe the same board: words selects the status
// text that is marked, blocksPerCycle groups the marks into cycles, and bytesPerCycle sets the
// limit they are held against.
void PacedVideoMode(Results& results, int board, int words, int blocksPerCycle, int bytesPerCycle)
{
    SensorProcess sensor({"--board", QString::number(board)});
    Session session(sensor.device());
    CycleClock blocks(1000);
    const std::string size = std::to_string(words);
    StatusTap tap(session.program().link, "Waiting for Data[" + size + "] ...", [&] { blocks.Mark(); });
    session.Video(kPacedSeconds);
    results.rates.push_back(LineRateRow("video mode, paced line, board " + std::to_string(board) + " (" + size +
                                            "-word blocks): cycles",
                                        blocks.Rate(blocksPerCycle, kWarmUpSeconds), bytesPerCycle));
}

void InstantRunMode(Results& results)
{
    SensorProcess sensor({"--instant"});
    Session session(sensor.device());
    auto& panel = session.program().main();
    // Room for 50,000 replies a second, 250,000 in all, so that the clock does not reallocate in
    // the middle of the measured run.
    CycleClock replies(static_cast<std::size_t>(kInstantSeconds * 50'000));
    // Declared after the session, so both counters are destroyed before the widgets they watch.
    PaintCounter barPaints(panel.GRAPHBar);
    PaintCounter stripPaints(panel.STRIPRaw);
    Spent spent;
    {
        ReplyTap tap(session.program().link, [&] { replies.Mark(); });
        spent = session.Run(kInstantSeconds);
    }
    const double rate = replies.Rate(1, kWarmUpSeconds);
    results.rates.push_back({"run mode, instant line: measurements", Fixed(rate, 0) + " /s",
                             ">= " + Fixed(kInstantRate, 0) + " /s", rate >= kInstantRate});
    // CPU time and reply count both span the whole run, warm-up included, so they can be divided.
    // The row has no goal, hence the empty text and the unset verdict.
    const double cost = spent.cpu / static_cast<double>(replies.count());
    results.rates.push_back({"run mode, instant line: program's CPU a cycle (request out, reply decoded, both graphs "
                             "updated)",
                             Fixed(cost * 1e6, 1) + " µs", "", std::nullopt});
    // Repaints are held against the display's refresh rate: thousands of replies a second must be
    // merged into at most one repaint a frame, and both graphs have to keep to it.
    const double frameRate = QGuiApplication::primaryScreen()->refreshRate();
    const double barRate = barPaints.count() / spent.wall;
    const double stripRate = stripPaints.count() / spent.wall;
    results.rates.push_back({"run mode, instant line: screen repaints of bar graph / strip chart",
                             Fixed(barRate, 1) + " /s / " + Fixed(stripRate, 1) + " /s",
                             "<= " + Fixed(frameRate, 0) + " /s (display frames)",
                             barRate <= frameRate && stripRate <= frameRate});
}

void SilentSensor(Results& results)
{
    // Declared before the session, so the pty stays open until the program has closed its port.
    const sim::PtyEnd line;  // nobody answers
    Session session(line.device());
    const Spent spent = session.Run(0.0);  // ends by its own time-out
    // Put at the front, so this row leads the CPU rows although the section runs after the paced
    // ones.
    results.cpu.insert(results.cpu.begin(),
                       CpuRow("CPU while run mode waits 1.5 s for a silent sensor", spent, kSilentCpu));
}

// The sections a user can name on the command line, to profile one alone.
struct Section {
    const char* name;
    std::function<void(Results&)> run;
};

std::vector<Section> Sections()
{
    return {
        {"paced-run", PacedRunMode},
        {"paced-run-tcp", PacedRunModeOverTcp},
        {"paced-run-actions", PacedRunModeWithActions},
        {"paced-run-quiet-send", PacedRunModeWithQuietSends},
        {"paced-run-noise", PacedRunModeWithNoise},
        {"paced-video-64", [](Results& r) { PacedVideoMode(r, 0, 64, 4, kVideo64CycleBytes); }},
        {"paced-video-256", [](Results& r) { PacedVideoMode(r, 2, 256, 1, kVideo256CycleBytes); }},
        {"instant-run", InstantRunMode},
        {"silent", SilentSensor},
        {"paced-run-statistics",
         [](Results& r) {
             for (Row& row : PacedRunWithStatistics(kPacedSeconds, kWarmUpSeconds, LineLimit(kRunCycleBytes), kLineShare,
                                                    kRunningCpu))
                 r.rates.push_back(std::move(row));
         }},
        {"instant-run-statistics",
         [](Results& r) {
             for (Row& row : InstantRunWithStatistics(kInstantSeconds, kWarmUpSeconds))
                 r.rates.push_back(std::move(row));
         }},
        {"paced-run-publishing",
         [](Results& r) {
             for (Row& row : PacedRunWithPublishing(kPacedSeconds, LineLimit(kRunCycleBytes), kLineShare))
                 r.rates.push_back(std::move(row));
         }},
        {"plant-view",
         [](Results& r) {
             for (Row& row : PlantViewUnderFiftyPublishers(kPacedSeconds))
                 r.rates.push_back(std::move(row));
         }},
        {"replay-day",
         [](Results& r) {
             for (Row& row : ReplayOfADay())
                 r.rest.push_back(std::move(row));
         }},
    };
}

int Bench()
{
    // The first argument is the program's own name. A name that matches no section runs nothing,
    // which leaves only the memory row in the table.
    const QStringList chosen = QCoreApplication::arguments().mid(1);
    Results results;
    for (const Section& section : Sections())
        if (chosen.isEmpty() || chosen.contains(QLatin1String(section.name)))
            section.run(results);
    // Read after the last section, since the peak covers the process's whole life; it therefore
    // depends on which sections were chosen.
    const double peak = PeakResidentMegabytes();
    results.rest.push_back({"peak resident memory (whole bench run)", Fixed(peak, 1) + " MB",
                            "< " + Fixed(kPeakMegabytes, 0) + " MB", peak < kPeakMegabytes});

    std::printf("Machine: %s\n", MachineLine().c_str());
    std::printf("CPU: the bench process alone (in the tarnovctl rows, tarnovctl's own); the simulated sensor "
                "(tarnov-sensor-sim) runs as a process of its own.\n\n");
    std::vector<Row> rows = results.rates;
    rows.insert(rows.end(), results.cpu.begin(), results.cpu.end());
    rows.insert(rows.end(), results.rest.begin(), results.rest.end());
    PrintTable(rows);
    return 0;
}

}  // namespace
}  // namespace tarnov::bench

// Bench is handed over and not called here, because its arguments and widgets need the
// QApplication that RunBench creates first.
int main(int argc, char** argv)
{
    return tarnov::bench::RunBench(argc, argv, tarnov::bench::Bench);
}
