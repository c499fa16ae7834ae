// SPDX-License-Identifier: GPL-3.0-or-later
// Event processing and the waits of the platform layer: they sleep until
// serial data, another event or their deadline, and they nest.
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "support/pty_master.h"
#include "support/simulated_sensor.h"

namespace tarnov::platform {
namespace {

using tarnov::testing::ProcessCpuSeconds;
using tarnov::testing::PtyMaster;

// Waits in passes, as the program's wait loops do; returns the passes made.
int WaitUntil(const std::function<bool()>& done, double deadline)
{
    int passes = 0;
    while (!done() && Timer() < deadline) {
        WaitForSystemEvents(deadline);
        ++passes;
    }
    return passes;
}

void CountCall(int /*port*/, int /*events*/, void* data)
{
    ++*static_cast<int*>(data);
}

constexpr int kPort = 1;

// A port on a silent sensor with a receive callback that counts every byte's
// arrival (notify count 1).
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sensor.device().empty());
        ASSERT_EQ(OpenComConfig(kPort, sensor.device(), 19200, kParityNone, 8, 1, 4096, 4096), 0);
        ASSERT_EQ(InstallComCallback(kPort, kEventReceiveCount, 1, 0x55, CountCall, &received), 0);
        for (int i = 0; i < 10; ++i)
            ProcessSystemEvents();  // leave nothing pending from earlier tests
    }

    void TearDown() override { CloseCom(kPort); }

    PtyMaster sensor;
    int received = 0;
};

TEST_F(EventsTest, WaitWakesWhenSerialDataArrives)
{
    std::jthread reply([this] {
        Delay(0.1);
        sensor.write("x");
    });
    const double deadline = Timer() + 5;
    WaitUntil([this] { return received > 0; }, deadline);
    EXPECT_EQ(received, 1);
    EXPECT_LT(Timer(), deadline) << "slept through the arrival";
}

TEST_F(EventsTest, WaitOnASilentPortSleepsUntilTheDeadline)
{
    const double deadline = Timer() + 0.3;
    const int passes = WaitUntil([] { return false; }, deadline);
    EXPECT_GE(Timer(), deadline);
    EXPECT_LT(Timer(), deadline + 1.0) << "overslept the deadline";
    EXPECT_LT(passes, 10) << "the wait returns without sleeping";
}

TEST_F(EventsTest, WaitPastItsDeadlineRunsWhatIsPendingAndReturns)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    WaitForSystemEvents(Timer() - 1);
    EXPECT_TRUE(ran);
    WaitForSystemEvents(Timer() - 1);  // nothing pending: must not sleep for an event
}

// An outer wait whose events run a callback with an inner wait, as when a
// button is pressed while the program waits for a reply: the inner wait gets
// the serial data, runs past the outer deadline, and the outer wait still ends.
TEST_F(EventsTest, WaitsNest)
{
    const double start = Timer();
    const double outerDeadline = start + 0.3;
    bool innerSawData = false;
    double innerEnded = 0;
    QTimer::singleShot(50, [&] {
        std::jthread reply([this] {
            Delay(0.1);
            sensor.write("x");
        });
        WaitUntil([this] { return received > 0; }, Timer() + 2);
        innerSawData = received > 0;
        WaitUntil([] { return false; }, outerDeadline + 0.3);
        innerEnded = Timer();
    });
    WaitUntil([] { return false; }, outerDeadline);
    EXPECT_TRUE(innerSawData);
    ASSERT_GT(innerEnded, 0) << "the inner wait never ran";
    EXPECT_LT(Timer() - innerEnded, 1.0) << "the outer wait hung after the inner one";
}

TEST_F(EventsTest, WaitsOnASilentPortSleepInsteadOfSpinning)
{
    char buffer[36];
    const std::pair<const char*, std::function<void()>> waits[] = {
        {"WaitForSystemEvents for 1.5 s", [] { WaitUntil([] { return false; }, Timer() + 1.5); }},
        {"WaitForInQLen for 1 s", [] { WaitForInQLen(kPort, 36, Timer() + 1.0); }},
        {"ComRd with a limit of 1 s",
         [&buffer] {
             SetComTime(kPort, 1.0);
             ComRd(kPort, buffer, 36);
         }},
    };
    for (const auto& [what, wait] : waits) {
        SCOPED_TRACE(what);
        const double cpuBefore = ProcessCpuSeconds();
        const double wallBefore = Timer();
        wait();
        const double wall = Timer() - wallBefore;
        EXPECT_GE(wall, 0.99);
        EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.25 * wall);
    }
}

TEST_F(EventsTest, DelayPausesWithoutRunningEvents)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    sensor.write("x");
    const double start = Timer();
    Delay(0.1);
    EXPECT_GE(Timer() - start, 0.1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(received, 0);
    ProcessSystemEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tarnov::platform
