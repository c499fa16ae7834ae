// SPDX-License-Identifier: GPL-3.0-or-later
// tarnov-soak: 100,000 run-mode replies on the instant line with both graphs
// live, and the program's resident memory along the way, which must stay
// flat; then a minute of run mode sharing the paced line with an action a
// second (bench/line_sharing_soak.h).
#include <QTimer>
#include <QTest>

#include <cstdio>
#include <vector>

#include "bench/bench_app.h"
#include "bench/line_sharing_soak.h"
#include "bench/report.h"
#include "bench/resources.h"
#include "bench/sensor_process.h"
#include "bench/session.h"
#include "bench/taps.h"

namespace tarnov::bench {
namespace {

constexpr int kReplies = 100'000;
constexpr int kWarmReplies = 1'000;  // the first paints and caches are behind by then
constexpr int kCheckpointEvery = 25'000;
constexpr double kFlatMegabytes = 1.0;

struct Checkpoint {
    int replies = 0;
    double megabytes = 0.0;
};

// True at 1,000, 25,000, 50,000, 75,000 and 100,000 with the constants above. kReplies has to stay
// a multiple of kCheckpointEvery, or the last row would not describe the end of the soak.
bool IsCheckpoint(int replies)
{
    return replies == kWarmReplies || replies % kCheckpointEvery == 0;
}

// Called from inside the tap's callback, so the click is queued with a zero timer and runs from
// the event loop once that callback has returned. Passing the button as context drops the click if
// the button is destroyed first.
void PressStop(Program& p)
{
    QAbstractButton* stop = p.main().BTNStop;
    QTimer::singleShot(0, stop, [stop] {
        QTest::mousePress(stop, Qt::LeftButton, {}, QPoint(8, stop->height() / 2));
        QTest::mouseRelease(stop, Qt::LeftButton, {}, QPoint(8, stop->height() / 2));
    });
}

std::vector<Row> Rows(const std::vector<Checkpoint>& checkpoints, const Spent& spent, int replies)
{
    std::vector<Row> rows;
    for (const Checkpoint& c : checkpoints)
        rows.push_back({"resident memory after " + std::to_string(c.replies) + " replies",
                        Fixed(c.megabytes, 2) + " MB", "", std::nullopt});
    // Index 0 is the reading before any reply, so index 1 is the warm one. Memory going from 41.20
    // to 41.75 MB gives a growth of 0.55 MB and passes; shrinking passes too.
    const double warm = checkpoints.at(1).megabytes;
    const double growth = checkpoints.back().megabytes - warm;
    rows.push_back({"growth from " + std::to_string(kWarmReplies) + " to " + std::to_string(checkpoints.back().replies) +
                        " replies",
                    Fixed(growth, 2) + " MB", "flat: < " + Fixed(kFlatMegabytes, 0) + " MB",
                    growth < kFlatMegabytes});
    rows.push_back({"replies a second over the soak", Fixed(replies / spent.wall, 0) + " /s", "", std::nullopt});
    return rows;
}

// A minute of replies on the instant line, its memory at checkpoints.
bool ReplySoak(std::vector<Row>& rows)
{
    SensorProcess sensor({"--instant"});
    Session session(sensor.device());
    Program& p = session.program();
    std::vector<Checkpoint> checkpoints;
    checkpoints.reserve(16);
    checkpoints.push_back({0, ResidentMegabytes()});
    int replies = 0;
    Spent spent;
    {
        ReplyTap tap(p.link, [&] {
            ++replies;
            if (IsCheckpoint(replies))
                checkpoints.push_back({replies, ResidentMegabytes()});
            if (replies == kReplies)
                PressStop(p);
        });
        spent = session.Run(0.0);
    }
    if (replies < kReplies) {
        std::fprintf(stderr, "tarnov-soak: run mode ended after %d replies: %s\n", replies, p.link.szStatus.c_str());
        return false;
    }
    rows = Rows(checkpoints, spent, replies);
    return true;
}

int Soak()
{
    std::vector<Row> rows;
    if (!ReplySoak(rows))
        return 1;
    // Only one program at a time: the port directory and the port-lost
    // handler belong to the process.
    for (Row& row : LineSharingSoak())
        rows.push_back(std::move(row));
    std::printf("Machine: %s\n\n", MachineLine().c_str());
    PrintTable(rows);
    return 0;
}

}  // namespace
}  // namespace tarnov::bench

int main(int argc, char** argv)
{
    return tarnov::bench::RunBench(argc, argv, tarnov::bench::Soak);
}
