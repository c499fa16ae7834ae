// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/plant_view_section.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QListView>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/plant_tile_model.h"
#include "app/plant_view_window.h"
#include "bench/resources.h"
#include "platform/io/timing.h"
#include "tests/support/mosquitto_broker.h"

namespace tarnov::bench {
namespace {

constexpr int kSensors = 50;
constexpr double kRate = 26.0;
// Seconds left to pass after the last tile has appeared and before anything is measured.
constexpr double kWarmUp = 2.0;
constexpr double kCpuGoal = 0.25;        // of a core
constexpr double kPaintGoalMs = 16.0;    // one frame of a 60 Hz display
constexpr double kLateGoalMs = 50.0;     // the event loop never busy for longer
constexpr double kOfflineGoal = 2.0;     // s from the kill to the grey tile

// Times every paint of the watched widget: the paint is delivered inside
// the filter, so its whole cost falls between the two clock readings.
class PaintTimer : public QObject {
public:
    explicit PaintTimer(QWidget* watched) : watched_(watched) { watched_->installEventFilter(this); }
    int paints = 0;
    double totalMs = 0.0;
    double longestMs = 0.0;
    void Clear() { paints = 0, totalMs = 0.0, longestMs = 0.0; }

protected:
    // Delivers the paint itself and reports it as handled; every other event passes through
    // untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        QElapsedTimer clock;
        clock.start();
        // With the filter still in place, sendEvent would come straight back here and recurse
        // without end. The widget's other filters stay installed, and the list view needs its own:
        // that is how it paints its viewport.
        watched_->removeEventFilter(this);
        QCoreApplication::sendEvent(watched_, event);
        watched_->installEventFilter(this);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        ++paints;
        totalMs += ms;
        longestMs = std::max(longestMs, ms);
        // Stops Qt from delivering the same paint a second time.
        return true;
    }

private:
    QWidget* watched_;
};

// How late a 10 ms timer fires: how long the event loop was busy at a stretch.
class LateTimer {
public:
    LateTimer()
    {
        timer_.setInterval(10);
        // Ticks should be 10 ms apart, and what goes beyond that is the lateness: a gap of 37 ms
        // counts as 27 ms. The first tick has no predecessor, which last_ at 0 marks, and only
        // sets the starting point.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = platform::Timer();
            if (last_ > 0.0)
                longestMs = std::max(longestMs, (now - last_) * 1000.0 - 10.0);
            last_ = now;
        });
        timer_.start();
    }
    double longestMs = 0.0;
    void Clear() { longestMs = 0.0, last_ = 0.0; }

private:
    QTimer timer_;
    double last_ = 0.0;
};

// The event loop as the program runs it, asleep between events.
void Run(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition before the deadline, so one that already holds gives true whatever the
// limit. Unlike Run it does not sleep between events but keeps polling, which costs CPU time, so
// it must stay out of the span in which the CPU is measured.
bool RunUntil(const std::function<bool()>& done, double seconds)
{
    const double end = platform::Timer() + seconds;
    while (!done()) {
        if (platform::Timer() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Returns once the process runs, which does not mean that its sensors are connected yet. With
// seconds at 0 it publishes until it is killed.
void StartPublishers(QProcess& process, const std::string& url, int first, int count, double seconds)
{
    process.start(QStringLiteral(TARNOV_PLANT_PUBLISHERS),
                  {QString::fromStdString(url), QString::number(first), QString::number(count), QString::number(kRate),
                   QString::number(seconds)});
    if (!process.waitForStarted(10000))
        throw std::runtime_error("tarnov-plant-publishers did not start");
}

// "ID DELIVERED" lines.
std::map<std::string, std::int64_t> Delivered(QProcess& process)
{
    // Reading stops at the first line that does not fit the pattern; no output at all gives an
    // empty map.
    std::map<std::string, std::int64_t> delivered;
    std::istringstream lines(process.readAllStandardOutput().toStdString());
    std::string id;
    std::int64_t count = 0;
    while (lines >> id >> count)
        delivered[id] = count;
    return delivered;
}

// A sensor without a tile counts as in control, so a caller waiting for Silent goes on waiting
// instead of taking a missing tile for a grey one.
TileLook LookOf(const PlantTileModel& model, const std::string& id)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data(PlantTileModel::SensorIdRole).toString().toStdString() == id)
            return static_cast<TileLook>(model.index(row).data(PlantTileModel::LookRole).toInt());
    return TileLook::InControl;
}

}  // namespace

// Measures in three stages: the cost of steady traffic, the time until a killed publisher's tile
// turns grey, and the tiles' counts against what the publishers report. The order of the locals
// matters: the two processes are declared last and so destroyed first, and QProcess kills one that
// still runs, so an exception leaves no publisher behind.
std::vector<Row> PlantViewUnderFiftyPublishers(double seconds)
{
    testing::MosquittoBroker broker;
    broker.Start();
    const std::string url = broker.url("bench/plant");
    PublishSettings settings;
    settings.url = url;
    PlantViewWindow window(nullptr, settings, [] { return platform::Timer(); });
    window.resize(1600, 1250);  // every tile in sight: the dearest repaint
    window.show();
    const PlantTileModel& model = window.model();

    QProcess steady;
    QProcess doomed;
    const std::string last = "plant-" + std::to_string(kSensors);
    // Sensors 1 to 49 share one process and sensor 50 has its own, so that it can be killed alone.
    // The steady ones outlast the measured span: with seconds at 10 they publish for 14 s.
    StartPublishers(steady, url, 1, kSensors - 1, kWarmUp + seconds + 2.0);
    StartPublishers(doomed, url, kSensors, 1, 0.0);
    if (!RunUntil([&] { return model.rowCount() == kSensors; }, 30.0))
        throw std::runtime_error("the plant view shows " + std::to_string(model.rowCount()) + " tiles, not 50");
    Run(kWarmUp);

    // Created only after the warm-up, so that the window's first paints and the arrival of the
    // tiles are not counted.
    PaintTimer paints(window.tiles().viewport());
    LateTimer late;
    const double cpuBefore = ProcessCpuSeconds();
    const double wallBefore = platform::Timer();
    Run(seconds);
    // The elapsed time is read from the clock because the event loop may end a little later than
    // asked. CPU share and paint rate both divide by it.
    const double wall = platform::Timer() - wallBefore;
    const double cpu = (ProcessCpuSeconds() - cpuBefore) / wall;
    const double paintRate = paints.paints / wall;
    const double meanPaint = paints.paints > 0 ? paints.totalMs / paints.paints : 0.0;
    // Copied now because paints and late go on counting until the function returns, and the
    // polling and blocking waits below would distort them.
    const double longestPaint = paints.longestMs;
    const double longestLate = late.longestMs;

    const double killedAt = platform::Timer();
    // A kill gives the publisher no chance to disconnect, and it is the connection lost without a
    // disconnect that makes an MQTT broker send the last will.
    doomed.kill();
    // Waits well beyond the 2 s goal, so that a slow change is still reported with its time.
    const bool grey = RunUntil([&] { return LookOf(model, last) == TileLook::Silent; }, 10.0);
    const double offline = platform::Timer() - killedAt;
    doomed.waitForFinished(5000);

    // This wait blocks without running the window's event loop, so the tiles may lag behind the
    // publishers when it ends; the RunUntil below lets them catch up.
    if (!steady.waitForFinished(60000))
        throw std::runtime_error("tarnov-plant-publishers did not end");
    const std::map<std::string, std::int64_t> delivered = Delivered(steady);
    // True at once for an empty map. The result row guards against that by also asking for 49
    // sensors compared.
    const auto equal = [&] {
        return std::all_of(delivered.begin(), delivered.end(), [&](const auto& sensor) {
            const PlantTile* tile = model.intake().Find(sensor.first);
            return tile && tile->count() == sensor.second;
        });
    };
    // The result is not needed: after 10 s the loop below counts whichever tiles match by then.
    RunUntil(equal, 10.0);
    int matching = 0;
    std::int64_t published = 0;
    for (const auto& [id, count] : delivered) {
        const PlantTile* tile = model.intake().Find(id);
        // Adds 1 for a match and 0 for a missing tile or a different count.
        matching += tile && tile->count() == count;
        published += count;
    }
    const int compared = static_cast<int>(delivered.size());

    return {
        {"plant view, 50 publishers at 26/s: CPU of the program", Fixed(100.0 * cpu, 1) + " % of a core",
         "< " + Fixed(100.0 * kCpuGoal, 0) + " %", cpu < kCpuGoal},
        {"plant view: repaints of the tiles", Fixed(paintRate, 1) + " /s, " + Fixed(meanPaint, 2) + " ms each on average",
         "<= 10 /s", paintRate <= 10.5},
        {"plant view: longest repaint of all 50 tiles", Fixed(longestPaint, 2) + " ms",
         "< " + Fixed(kPaintGoalMs, 0) + " ms", longestPaint < kPaintGoalMs},
        {"plant view: longest the event loop was late", Fixed(longestLate, 1) + " ms",
         "< " + Fixed(kLateGoalMs, 0) + " ms", longestLate < kLateGoalMs},
        {"plant view: tiles whose count is what their publisher delivered",
         std::to_string(matching) + " of " + std::to_string(compared) + " (" + std::to_string(published) +
             " measurements)",
         "all 49", matching == compared && compared == kSensors - 1},
        {"plant view: a killed publisher's tile grey (last will offline)",
         grey ? Fixed(offline, 3) + " s after the kill" : std::string("not within 10 s"),
         "< " + Fixed(kOfflineGoal, 0) + " s", grey && offline < kOfflineGoal},
    };
}

}  // namespace tarnov::bench
