// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/repaint_pacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace tarnov::platform {
namespace {

constexpr double kDefaultRefreshRate = 60.0;  // Hz, where the screen does not say
constexpr char kPacedProperty[] = "tarnovRepaintsPaced";

// Qt posts an UpdateRequest to the window when the first of its widgets
// becomes dirty, and no more until the window has been repainted; widgets
// that change meanwhile only add to the dirty region. Holding the request
// back to the next frame thus gathers every change into that one repaint.
class RepaintPacer : public QObject {
public:
    explicit RepaintPacer(QWidget* window) : QObject(window), window_(window)
    {
        frameDue_.setSingleShot(true);
        frameDue_.setTimerType(Qt::PreciseTimer);
        connect(&frameDue_, &QTimer::timeout, this, &RepaintPacer::repaintNext);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        const double wait = millisecondsToNextFrame();
        if (wait <= 0.0) {
            sinceRepaint_.start();
            return false;
        }
        if (!frameDue_.isActive())
            frameDue_.start(static_cast<int>(std::ceil(wait)));
        return true;
    }

private:
    double millisecondsToNextFrame() const
    {
        if (!sinceRepaint_.isValid())
            return 0.0;
        return frameMilliseconds() - static_cast<double>(sinceRepaint_.nsecsElapsed()) / 1e6;
    }

    double frameMilliseconds() const
    {
        const QScreen* screen = window_->screen();
        const double rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kDefaultRefreshRate;
        return 1000.0 / rate;
    }

    // Posted, not sent: a reply that completes in the same pass of the event
    // loop is answered with the next request before the repaint takes its time.
    void repaintNext()
    {
        sinceRepaint_.invalidate();  // lets this request through
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    QWidget* window_;
    QElapsedTimer sinceRepaint_;
    QTimer frameDue_;
};

}  // namespace

void PaceRepaints(QWidget* window)
{
    if (window->property(kPacedProperty).toBool())
        return;
    window->setProperty(kPacedProperty, true);
    new RepaintPacer(window);
}

}  // namespace tarnov::platform
