// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/statistics_sections.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>

#include "bench/cycle_clock.h"
#include "bench/paint_counter.h"
#include "bench/sensor_process.h"
#include "bench/session.h"
#include "bench/taps.h"
#include "statistics/histogram_plot.h"
#include "statistics/statistics_window.h"

namespace tarnov::bench {
namespace {

// Measures what the open statistics window adds to run mode by running the same kind of session
// twice, closed and then open, and subtracting the CPU a reply. RunInstant does so on the instant
// line and also times the window's own work and counts its repaints; RunPaced does so at the
// serial line's pace and sets the window's count beside the replies tapped. Each run builds its
// own SensorProcess and Session and tears them down before the next, since the port directory
// belongs to the process.
constexpr double kPacedCycleSeconds = 72.0 / 1920.0;  // request and reply at 19200 baud, 8N1

// The figures a reply divide the whole run by all its replies, warm-up included; rate alone is
// worked out with the warm-up time given to the CycleClock. sinkPerReply and windowPaints are 0
// when the window is closed.
struct InstantRun {
    double cpuPerReply = 0.0;   // s
    double rate = 0.0;          // replies a second
    double sinkPerReply = 0.0;  // s in the statistics' Add, timed around it
    double windowPaints = 0.0;  // a second
    double wall = 0.0;
};

// Run mode on the instant line, with or without the statistics window open.
InstantRun RunInstant(double seconds, double warmUp, bool withWindow)
{
    SensorProcess sensor({"--instant"});
    Session session(sensor.device());
    Program& p = session.program();
    // Declared after session, so it is destroyed before the program whose histogram it watches.
    std::unique_ptr<PaintCounter> paints;
    std::chrono::steady_clock::duration inSink{};
    if (withWindow) {
        ShowStatisticsWindow(*p.panel, p.measurementSinks);
        paints = std::make_unique<PaintCounter>(&FindStatisticsWindow(*p.panel)->histogram());
        StatisticsWindow* window = FindStatisticsWindow(*p.panel);
        // The sink calls Take itself so that the clock can be read on either side. Those two clock
        // reads also count in the open run's CPU. inSink is captured by reference and read only
        // after Run has returned.
        p.measurementSinks.Add(window, [window, &inSink](const MeasurementValues& m) {
            const auto start = std::chrono::steady_clock::now();
            window->Take(m);
            inSink += std::chrono::steady_clock::now() - start;
        });
    }
    CycleClock replies(static_cast<std::size_t>(seconds * 50'000));
    Spent spent;
    {
        // The tap lives just for this block, so it has let go of the link before the figures are
        // worked out.
        ReplyTap tap(p.link, [&] { replies.Mark(); });
        spent = session.Run(seconds);
    }
    InstantRun run;
    // The divisions below need at least one reply.
    const double count = static_cast<double>(replies.count());
    run.cpuPerReply = spent.cpu / count;
    run.rate = replies.Rate(1, warmUp);
    run.sinkPerReply = std::chrono::duration<double>(inSink).count() / count;
    run.windowPaints = paints ? paints->count() / spent.wall : 0.0;
    run.wall = spent.wall;
    return run;
}

}  // namespace

std::vector<Row> InstantRunWithStatistics(double seconds, double warmUp)
{
    const InstantRun without = RunInstant(seconds, warmUp, false);
    const InstantRun with = RunInstant(seconds, warmUp, true);
    // With 21.5 µs open against 20.0 µs closed, the difference of 1.5 µs is 7.5 % of the instant
    // cycle but 0.004 % of the paced one; the goal is set on the paced cycle.
    const double extra = with.cpuPerReply - without.cpuPerReply;
    // Serves as the ceiling for repaints: on a 60 Hz display 59.8 a second meets the goal. Needs a
    // running QGuiApplication with a screen.
    const double frameRate = QGuiApplication::primaryScreen()->refreshRate();
    return {
        {"run mode, instant line, quality statistics open: program's CPU a cycle",
         Fixed(with.cpuPerReply * 1e6, 1) + " µs against " + Fixed(without.cpuPerReply * 1e6, 1) +
             " µs closed (" + Fixed(with.rate, 0) + " /s against " + Fixed(without.rate, 0) + " /s)",
         "", std::nullopt},
        {"quality statistics: cost a measurement (the difference) as a share of the run-mode cycle",
         Fixed(extra * 1e6, 2) + " µs = " + Fixed(100.0 * extra / without.cpuPerReply, 1) +
             " % of the instant line's cycle, " + Fixed(100.0 * extra / kPacedCycleSeconds, 4) +
             " % of the paced line's 37.5 ms",
         "< 1 % of the paced cycle", extra / kPacedCycleSeconds < 0.01},
        {"quality statistics: their own work a measurement (taking the reply, timed around it)",
         Fixed(with.sinkPerReply * 1e9, 0) + " ns", "", std::nullopt},
        {"quality statistics: screen repaints of the histogram", Fixed(with.windowPaints, 1) + " /s",
         "<= " + Fixed(frameRate, 0) + " /s (display frames)", with.windowPaints <= frameRate},
    };
}

// counted comes from the window's statistics and replies from the tap, two separate observers, so
// the report can show whether the window took as many as arrived.
struct PacedRun {
    double rate = 0.0;         // replies a second
    double cpuPerReply = 0.0;  // s
    double cpuPerWall = 0.0;   // share of a core
    std::int64_t counted = 0;          // by the window
    std::size_t replies = 0;
};

// Takes the same course as RunInstant, but adds no timed sink and no paint counter, so the open
// run carries the window's cost without the cost of measuring it.
PacedRun RunPaced(double seconds, double warmUp, bool withWindow)
{
    SensorProcess sensor;
    Session session(sensor.device());
    Program& p = session.program();
    if (withWindow)
        ShowStatisticsWindow(*p.panel, p.measurementSinks);
    CycleClock replies(1000);
    Spent spent;
    {
        ReplyTap tap(p.link, [&] { replies.Mark(); });
        spent = session.Run(seconds);
    }
    PacedRun run;
    run.rate = replies.Rate(1, warmUp);
    run.replies = replies.count();
    run.cpuPerReply = spent.cpu / static_cast<double>(replies.count());
    // Process CPU covers all threads, so this could pass 1.0 if several were busy at once.
    run.cpuPerWall = spent.cpuPerWall();
    // Read while session is alive, as the panel the window is found through goes with it on
    // return.
    run.counted = withWindow ? FindStatisticsWindow(*p.panel)->statistics().count() : 0;
    return run;
}

std::vector<Row> PacedRunWithStatistics(double seconds, double warmUp, double lineLimit, double share,
                                        double runningCpu)
{
    const PacedRun without = RunPaced(seconds, warmUp, false);
    const PacedRun with = RunPaced(seconds, warmUp, true);
    // With 900 µs open against 840 µs closed this is 60 µs, or 0.16 % of the 37.5 ms cycle. It is
    // reported without a goal.
    const double extra = with.cpuPerReply - without.cpuPerReply;
    return {{"run mode, paced line, quality statistics open: measurements",
             Fixed(with.rate, 2) + " /s = " + Fixed(100.0 * with.rate / lineLimit, 1) + " % of " +
                 Fixed(lineLimit, 2) + " /s (closed: " + Fixed(100.0 * without.rate / lineLimit, 1) +
                 " %); the window counted " + std::to_string(with.counted) + " of " + std::to_string(with.replies) +
                 " replies",
             ">= " + Fixed(100.0 * share, 0) + " %", with.rate / lineLimit >= share},
            {"quality statistics, paced line: program's CPU a measurement open / closed, the difference as a share "
             "of the 37.5 ms cycle",
             Fixed(with.cpuPerReply * 1e6, 0) + " µs / " + Fixed(without.cpuPerReply * 1e6, 0) + " µs: " +
                 Fixed(extra * 1e6, 0) + " µs = " + Fixed(100.0 * extra / kPacedCycleSeconds, 2) + " %",
             "", std::nullopt},
            {"CPU while running on the paced line, quality statistics open",
             Fixed(100.0 * with.cpuPerWall, 2) + " % of a core (closed: " + Fixed(100.0 * without.cpuPerWall, 2) +
                 " %)",
             "< " + Fixed(100.0 * runningCpu, 0) + " %", with.cpuPerWall < runningCpu}};
}

}  // namespace tarnov::bench
