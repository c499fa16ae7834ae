// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/replay_sections.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "app/recording_load.h"
#include "bench/child_run.h"
#include "bench/resources.h"
#include "files/measurement_csv.h"

namespace tarnov::bench {
namespace {

// Writes a synthetic recording of a whole day to a temporary folder and measures two ways of
// reading it back: tarnovctl stats as a child process, and RecordingLoad driven by a local event
// loop in this process. WriteDay has to finish first, as both readers take the same file.
// ReplayOfADay turns the child's figures and the GuiLoad samples into rows; the memory goal
// applies to the GUI load alone.
constexpr int kRowsOfADay = 2'304'000;  // a day at the line's 26.67 measurements a second
// The memory a replay may take beyond what the program held before,
// whatever the file's size: one piece of the file and the replay's state.
constexpr double kGrowthMegabytes = 20.0;

// A drifting process with a band change at noon, written in pieces as a
// recording is, so that writing it holds no more than a piece either.
void WriteDay(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    ExportDescription description;
    description.title = "TARNOV measurement log";
    description.program = "tarnov-bench";
    std::string piece = MeasurementCsvHeader(description, kFromFirstRequest);
    MeasurementValues m;
    m.tol = 40;
    for (int i = 0; i < kRowsOfADay; ++i) {
        // Half the rows is 1,152,000, which at 37.5 ms each is twelve hours.
        m.tVal = i < kRowsOfADay / 2 ? 800 : 810;
        // The values stay within 790 to 816: a scatter of 0 to 22 plus a step of 0 to 4 that moves
        // every 100,000 rows. Row 1 gives 790 + 7919 % 23 = 797. The product is taken in 64 bits
        // because it reaches about 18 thousand million by the last row.
        m.Mvalue = static_cast<std::uint16_t>(790 + (std::int64_t{i} * 7919) % 23 + (i / 100000) % 5);
        m.umValue = m.Mvalue;
        // Multiplying before dividing keeps the rounding from adding up: rows 1, 2 and 3 fall 37,
        // 75 and 112 ms after the first. The cast comes first because the product outgrows 32
        // bits.
        const std::int64_t ms = 1797653106789 + static_cast<std::int64_t>(i) * 3 * 1000 / 80;  // 37.5 ms apart
        piece += MeasurementCsvLine({ms, 3600}, static_cast<double>(i) * 0.0375, m);
        // A piece goes out once it passes 1 MiB; the last row sends whatever is left, however
        // short.
        if (piece.size() > (1 << 20) || i + 1 == kRowsOfADay) {
            file.write(piece.data(), static_cast<qint64>(piece.size()));
            piece.clear();
        }
    }
}

struct GuiLoad {
    double wall = 0.0;
    double before = 0.0;
    double most = 0.0;  // sampled between two slices
    double after = 0.0;
    std::int64_t rows = 0;
};

// Connects the signals before Start, then blocks in a loop of its own until finished or failed
// quits it. Throws when the file cannot be opened or is refused partway.
GuiLoad LoadAsTheGuiDoes(const QString& path)
{
    QWidget parent;
    GuiLoad load;
    load.before = ResidentMegabytes();
    load.most = load.before;
    auto* replay = new RecordingLoad(parent, path, ControlChartSettings{});
    QEventLoop loop;
    QObject::connect(replay, &RecordingLoad::finished, &loop, &QEventLoop::quit);
    QString refusal;  // thrown once out of the event loop, which no exception may cross
    QObject::connect(replay, &RecordingLoad::failed, &loop, [&loop, &refusal](const QString& reason) {
        refusal = reason;
        loop.quit();
    });
    // The timer shares the event loop with the load, so it can fire only when a slice has
    // returned; a rise and fall inside one slice goes unseen.
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&load] { load.most = std::max(load.most, ResidentMegabytes()); });
    sample.start(20);
    const auto start = std::chrono::steady_clock::now();
    QString error;
    if (!replay->Start(error))
        throw std::runtime_error("cannot open the day's recording: " + error.toStdString());
    loop.exec();
    if (!refusal.isEmpty())
        throw std::runtime_error("the day's recording was refused: " + refusal.toStdString());
    load.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    load.rows = replay->replay().measurements();
    load.after = ResidentMegabytes();
    // The loop may end before another sample is due, so the final figure counts toward the most as
    // well.
    load.most = std::max(load.most, load.after);
    return load;
}

}  // namespace

std::vector<Row> ReplayOfADay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.csv"));
    WriteDay(path);
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / 1e6;
    const std::string day = Fixed(kRowsOfADay / 1e6, 2) + " M rows, " + Fixed(megabytes, 0) + " MB";

    // A process of its own, so its peak resident memory is not mixed with what the bench already
    // holds.
    const ChildRun stats = RunToEnd(TARNOVCTL_PATH, {"stats", path.toStdString()},
                                    dir.filePath(QStringLiteral("stats.err")).toStdString());
    if (stats.exitStatus != 0)
        throw std::runtime_error("tarnovctl stats failed: " + stats.standardError);
    const GuiLoad gui = LoadAsTheGuiDoes(path);
    // Not below zero, since most starts at before and can only rise: 85.0 MB before and 97.5 MB at
    // most is a growth of 12.5 MB, within the goal.
    const double growth = gui.most - gui.before;
    return {
        {"replay of a day's recording (" + day + "): tarnovctl stats",
         Fixed(stats.wall, 2) + " s (" + Fixed(kRowsOfADay / stats.wall / 1e6, 2) + " M rows/s), CPU " +
             Fixed(stats.cpu, 2) + " s, peak resident " + Fixed(stats.peakResidentMegabytes, 1) + " MB",
         "", std::nullopt},
        {"replay of a day's recording in the GUI (File > Open recording…'s load in event-loop slices)",
         Fixed(gui.wall, 2) + " s for " + std::to_string(gui.rows) + " rows; resident " + Fixed(gui.before, 1) +
             " MB before, at most " + Fixed(gui.most, 1) + " MB during, " + Fixed(gui.after, 1) + " MB after",
         "growth < " + Fixed(kGrowthMegabytes, 0) + " MB", growth < kGrowthMegabytes},
    };
}

}  // namespace tarnov::bench
