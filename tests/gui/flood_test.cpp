// SPDX-License-Identifier: GPL-3.0-or-later
// A line that streams noise at full speed during video mode: the port is
// busy, not lost. The program keeps it open, keeps processing events, takes
// no more memory than a quiet line and ends video mode on its own time-out
// once the noise stops.
#include <gtest/gtest.h>

#include <QTimer>

#include <memory>

#include "app/link_indicator.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"
#include "support/line_flood.h"
#include "support/resident_memory.h"

namespace tarnov::testing {
namespace {

using Flood = ProgramTest;

TEST_F(Flood, TenSecondsOfNoiseDuringVideoModeNeitherLoseThePortNorStallTheProgram)
{
    SilentPty line;
    Start({line.device()});  // nobody answers the start-up; video mode runs all the same
    const double residentBefore = ResidentMegabytes();

    std::unique_ptr<LineFlood> flood;
    bool closedDuringFlood = false;
    int ticksDuringFlood = 0;
    std::string lampDuringFlood;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!flood || !flood->running())
            return;
        ++ticksDuringFlood;
        closedDuringFlood = closedDuringFlood || !platform::IsComOpen(1);
        if (p().main().LEDLink->text() == "Port error")
            lampDuringFlood = "Port error";
    });
    // From inside video mode's loop: the noise begins once it runs.
    QTimer::singleShot(200, p().panel.get(), [&] {
        flood = std::make_unique<LineFlood>(line.fd(), 10.0);
        watch.start();
    });
    // Should it never end by itself, Stop ends it and the checks below say so.
    QTimer::singleShot(40'000, p().panel.get(), [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); });

    Click(p().main().BTNVideo);  // returns when video mode has ended
    ASSERT_TRUE(flood);
    EXPECT_FALSE(flood->running()) << "video mode ended during the flood";
    const std::uint64_t written = flood->bytesWritten();
    flood.reset();

    EXPECT_FALSE(closedDuringFlood) << platform::LostReason(1);
    EXPECT_TRUE(platform::IsComOpen(1)) << platform::LostReason(1);
    EXPECT_EQ(LostPortText(p().link), "");
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), "Timeout RS232-Line!") << "ended by its own time-out";
    EXPECT_EQ(lampDuringFlood, "");
    EXPECT_GT(ticksDuringFlood, 20) << "a 100 ms timer fired " << ticksDuringFlood << " times in 10 s";
    EXPECT_GT(written, 10u * 1920u) << "more than a 19200 baud line carries in 10 s";
    if (kResidentMemoryTells) {
        EXPECT_LT(ResidentMegabytes() - residentBefore, 50.0);
    }
    EXPECT_TRUE(p().main().BTNVideo->isEnabled());
}

}  // namespace
}  // namespace tarnov::testing
