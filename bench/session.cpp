// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/session.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

#include "app/startup.h"
#include "bench/resources.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"

namespace tarnov::bench {
namespace {

// Brings up the whole Program against one device and drives its live modes by simulated clicks,
// timing each stretch. The constructor fills the process-wide port directory before it builds and
// starts the Program, then waits until the panel is exposed. Run and Video go through LiveFor,
// which has to queue the press on BTNStop first, because its click on the start button returns
// only when the mode has ended. As the directory and the port-lost handler belong to the process,
// one Session must be gone before the next is made.
void UseAsPort1(const std::string& device)
{
    platform::SetPortDirectory({{1, device, [device] { return device; }, true, false, {device, device, {}, {}, {}}}});
}

constexpr double kExposeSeconds = 10.0;

// Throws when the platform never shows the window.
void WaitUntilExposed(QWidget& window)
{
    const double deadline = platform::Timer() + kExposeSeconds;
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (platform::Timer() > deadline)
            throw std::runtime_error("PANEL was never shown on the screen");
        platform::WaitForSystemEvents(deadline);
    }
}

// Near the left end, where the tests click too.
void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The press is delivered by the event loop that runs inside the live mode. With button as the
// timer's context, a button destroyed earlier takes the pending press with it.
void PressLater(QAbstractButton* button, double seconds)
{
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), button, [button] {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    });
}

}  // namespace

Session::Session(const std::string& device)
{
    UseAsPort1(device);
    const double begin = platform::Timer();
    program_ = std::make_unique<Program>();
    const double built = platform::Timer();
    StartProgram(*program_);
    const double started = platform::Timer();
    WaitUntilExposed(*program_->panel);
    launch_ = {built - begin, started - built, platform::Timer() - started};
}

// The line is closed first, while the Program that holds it still exists; the handler and the
// directory are cleared before the Program goes.
Session::~Session()
{
    program_->link.line.Close();
    platform::SetPortLostHandler(nullptr);
    platform::SetPortDirectory({});
    program_.reset();
}

Spent Session::Run(double seconds)
{
    return LiveFor(program_->main().BTNRun, seconds);
}

Spent Session::Video(double seconds)
{
    return LiveFor(program_->main().BTNVideo, seconds);
}

Spent Session::LiveFor(QAbstractButton* start, double seconds)
{
    if (seconds > 0.0)
        PressLater(program_->main().BTNStop, seconds);
    const double wall = platform::Timer();
    const double cpu = ProcessCpuSeconds();
    Click(start);  // returns when the mode has ended
    return {platform::Timer() - wall, ProcessCpuSeconds() - cpu};
}

}  // namespace tarnov::bench
