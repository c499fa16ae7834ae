// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/live_descriptions.h"

namespace tarnov {

LiveDescriptions::LiveDescriptions(std::function<void()> describe) : describe_(std::move(describe))
{
    pause_.setSingleShot(true);
    pause_.setInterval(kLiveDescriptionInterval);
    // Renew() starts the next pause itself; when nothing was measured the timer stays idle, so the
    // next measurement is described at once.
    QObject::connect(&pause_, &QTimer::timeout, [this] {
        if (measuredInPause_)
            Renew();
    });
}

void LiveDescriptions::Measured()
{
    if (pause_.isActive())
        measuredInPause_ = true;
    else
        Renew();
}

void LiveDescriptions::Stopped()
{
    // A pause left running would hold back the first description of the next live mode.
    pause_.stop();
    measuredInPause_ = false;
    describe_();
}

void LiveDescriptions::Renew()
{
    measuredInPause_ = false;
    describe_();
    pause_.start();
}

}  // namespace tarnov
