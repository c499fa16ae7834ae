#include "platform/io/events.h"

#include "platform/io/deadline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tarnov::platform {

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
    // The wait's own wake-up, so that the sleep in the event loop ends at the
    // deadline when nothing else happens. Nested waits each arm their own; a
    // wait whose events run a callback with an inner wait is already awake.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    wakeUp.start(milliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace tarnov::platform
