// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io/events.h"

#include "platform/io/deadline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace tarnov::platform {
namespace {

// A wait's own wake-up, so that its sleep in the event loop ends at the
// deadline when nothing else happens. Nested waits each have their own, one
// for each depth, made once and kept by the application object: the live
// loops wait thousands of times a second.
struct WakeUp {
    QPointer<QTimer> timer;
    double deadline = 0.0;
};

std::vector<WakeUp>& WakeUps()
{
    static std::vector<WakeUp> wakeUps;
    return wakeUps;
}

int& Depth()
{
    static int depth = 0;
    return depth;
}

class Nested {
public:
    Nested() { ++Depth(); }
    ~Nested() { --Depth(); }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

// Arms the wake-up of the wait at the current depth for deadline. One still
// running for the same deadline (a wait woken early that waits on) is left
// as it is.
void ArmWakeUp(double deadline, int milliseconds)
{
    auto& wakeUps = WakeUps();
    const auto depth = static_cast<std::size_t>(Depth());
    if (wakeUps.size() <= depth)
        wakeUps.resize(depth + 1);
    WakeUp& wakeUp = wakeUps[depth];
    if (!wakeUp.timer) {
        wakeUp.timer = new QTimer(QCoreApplication::instance());
        wakeUp.timer->setSingleShot(true);
        wakeUp.timer->setTimerType(Qt::PreciseTimer);
    }
    if (wakeUp.timer->isActive() && wakeUp.deadline == deadline)
        return;
    wakeUp.deadline = deadline;
    wakeUp.timer->start(milliseconds);
}

}  // namespace

void ProcessSystemEvents()
{
    QCoreApplication::processEvents();
}

void WaitForSystemEvents(double deadline)
{
    const int milliseconds = MillisecondsUntil(deadline);
    if (milliseconds <= 0) {
        ProcessSystemEvents();
        return;
    }
    ArmWakeUp(deadline, milliseconds);
    const Nested nested;  // a wait inside these events has a wake-up of its own
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace tarnov::platform
