// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <functional>

#include "live_line.h"
#include "model/frame.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using LiveModes = ProgramTest;

int CountOf(const std::vector<std::uint16_t>& codes, std::uint16_t command)
{
    return static_cast<int>(std::count(codes.begin(), codes.end(), command));
}

// The buffer interleaves the traces sample by sample and trace numbers start at 1, so trace 4 of
// sample s sits at s * kStripTraces + 3. Values come out oldest first: the newest is at the back,
// and slots not yet drawn read 0.
std::vector<double> Trace(const Program& p, int trace)
{
    std::vector<double> values;
    for (int sample = 0; sample < kStripSamples; ++sample)
        values.push_back(p.arrayNORM[static_cast<std::size_t>(sample * kStripTraces + trace - 1)]);
    return values;
}

TEST_F(LiveModes, RunModeDrawsEveryReplyOnceAndEndsWhenTheSensorFallsSilent)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    // Picked beforehand so that the checks on the radio buttons and on target at the end show run
    // mode itself switching back to RAM.
    Click(m.RBTEeprom);
    // The sensor falls silent after five replies, whose Mvalues run from 101 to 105; the wait for
    // a sixth then ends run mode.
    AnswerMeasurements(sensor, 5);
    sensor.server().ClearRequests();

    Click(m.BTNRun);  // returns when run mode has ended

    // Five answered requests plus the one that times out.
    EXPECT_EQ(CountOf(sensor.commands(), cmd::Measurement), 6);
    const auto values = Trace(p(), 4);
    // The leading 0 is a slot no reply has reached. Had a reply been drawn twice, the values would
    // have moved one slot further and 101 would stand there instead.
    EXPECT_EQ(std::vector<double>(values.end() - 6, values.end()),
              (std::vector<double>{0, 101, 102, 103, 104, 105}));
    EXPECT_EQ(p().main().STRIPRaw->traceValues(4).back(), 105.0);
    EXPECT_EQ(m.NUMMvalueReadout->value(), 105);
    EXPECT_EQ(p().params.tVal, 120) << "the sensor's target replaces the parameter";
    EXPECT_EQ(m.TEXTStatus->text(), "Timeout RS232-Line!");
    EXPECT_EQ(p().stop_flag, 1);
    EXPECT_TRUE(m.BTNRun->isEnabled());
    EXPECT_TRUE(m.BTNVideo->isEnabled());
    EXPECT_TRUE(m.BTNGroup3->isEnabled());
    EXPECT_TRUE(m.RBTRam->isChecked());
    EXPECT_FALSE(m.RBTEeprom->isChecked());
    EXPECT_EQ(p().target, RAM);
    EXPECT_TRUE(m.STRIPRaw->isVisible());
    EXPECT_FALSE(m.GRAPHVideo->isVisible());
}

TEST_F(LiveModes, RunModeRequestsCarryTheParameterSetAsItStandsNow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    AnswerMeasurements(sensor, 1000);
    sensor.server().ClearRequests();
    // Set up before the click on Run, because that click returns only when run mode has ended; the
    // edit has to happen from inside its event processing.
    WhenReady([&] { return CountOf(sensor.commands(), cmd::Measurement) >= 2; },
              [&] {
                  m.NEDITEdgeLeft->setFocus();
                  m.NEDITEdgeLeft->selectAll();
                  QTest::keyClicks(m.NEDITEdgeLeft, "0");  // below pixB: corrected and stored at once
                  QTest::keyClick(m.NEDITEdgeLeft, Qt::Key_Return);
                  // The request out now may carry the old words; the next ones carry the new.
                  const int edited = CountOf(sensor.commands(), cmd::Measurement);
                  // The count is captured by value, since this callback has returned, and its
                  // local is gone, by the time the condition is tested.
                  WhenReady([&, edited] { return CountOf(sensor.commands(), cmd::Measurement) >= edited + 2; },
                            [&] { QTest::mousePress(m.BTNStop, Qt::LeftButton); });
              });
    Click(m.BTNRun);
    EXPECT_EQ(m.NEDITEdgeLeft->word(), p().sensor.pixB);
    const Frame last = sensor.requests().back();
    // The words follow a four-byte header, two bytes each, so word 6, the left edge, starts at
    // byte 16.
    EXPECT_EQ(ReadWord(last, 4 + 2 * 6), p().sensor.pixB);
}

TEST_F(LiveModes, StopEndsRunModeAfterItsPassWithoutDrawingTheLastReply)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    AnswerMeasurements(sensor, 1000);
    sensor.server().ClearRequests();
    bool enabledAtPress = false;
    WhenReady([&] { return CountOf(sensor.commands(), cmd::Measurement) >= 10; },
              [&] {
                  QTest::mousePress(m.BTNStop, Qt::LeftButton);
                  // Read between press and release, so that buttons enabled only by a full click
                  // would fail the test.
                  enabledAtPress = m.BTNRun->isEnabled() && m.BTNVideo->isEnabled();
                  QTest::mouseRelease(m.BTNStop, Qt::LeftButton);
              });
    Click(m.BTNRun);

    EXPECT_TRUE(enabledAtPress) << "Stop enables the buttons at the mouse press";
    const int requests = CountOf(sensor.commands(), cmd::Measurement);
    const auto values = Trace(p(), 4);
    // Replies start at 101 and untouched slots hold 0, so counting the positive values counts the
    // replies drawn.
    const int drawn = static_cast<int>(std::count_if(values.begin(), values.end(), [](double v) { return v > 0; }));
    // Under load Stop may come late, and the chart holds its last values only.
    EXPECT_EQ(drawn, std::min(requests - 1, static_cast<int>(values.size()))) << "every reply but the last is drawn";
    // With ten requests, for example, the last value drawn is 109, from the ninth reply; the tenth
    // arrives after Stop and is left out.
    EXPECT_EQ(values.back(), 100.0 + requests - 1) << "the last reply drawn is the one before the last request";
    EXPECT_EQ(p().stop_flag, 1);
}

TEST_F(LiveModes, RunModeWithoutSensorTimesOutWithoutBurningACore)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& m = p().main();
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = platform::Timer();
    Click(m.BTNRun);
    const double wall = platform::Timer() - wallStart;
    EXPECT_EQ(m.TEXTStatus->text(), "Timeout RS232-Line!");
    EXPECT_GE(wall, TIMEOUT);
    // Processor time is measured against the real length of the wait: a wait of 2 s may use up to
    // 0.5 s. A loop that polled without sleeping would use nearly all of it.
    EXPECT_LT(ProcessCpuSeconds() - cpuStart, 0.25 * wall);
    EXPECT_TRUE(m.BTNRun->isEnabled());
    EXPECT_EQ(p().stop_flag, 1);
}

// Stops video mode once the first cycle's last block has been asked for:
// Stop is final, so a Stop pressed earlier would leave the line unread.
void StopAfterFirstCycle(Program& p)
{
    // Shared ownership keeps the counter alive inside the sink, which goes on being called after
    // this function has returned.
    auto quarters = std::make_shared<int>(0);
    // The capture copies the old sink before the new one replaces it, so texts still reach the
    // status line and whatever else was listening.
    p.link.statusSink = [&p, quarters, show = p.link.statusSink](const std::string& text) {
        show(text);
        if (text == "Waiting for Data[64] ...")
            ++*quarters;
        // A board that reads the line at once announces a single 256-word block, so its first
        // announcement is enough; the others announce four 64-word blocks, and the fourth is the
        // last of the cycle.
        if (text == "Waiting for Data[256] ..." || *quarters == 4)
            QTest::mousePress(p.main().BTNStop, Qt::LeftButton);
    };
}

TEST_F(LiveModes, VideoModeReadsFourQuartersOnBoards0And100)
{
    for (std::uint16_t board : {0, 100}) {
        SimulatedSensor sensor(Board(board));
        Program& program = Start({sensor.device()});
        sensor.server().ClearRequests();
        StopAfterFirstCycle(program);
        Click(program.main().BTNVideo);

        const auto requests = sensor.requests();
        // One measurement, then four quarters of the line.
        ASSERT_EQ(requests.size(), 5u) << "board " << board;
        EXPECT_EQ(FrameCommand(requests[0]), cmd::Measurement);
        // Words 0 and 1 of each request: where the quarter starts, and a flag that is 1 on the
        // last quarter only.
        const std::vector<std::pair<int, int>> quarters{{0, 0}, {64, 0}, {128, 0}, {192, 1}};
        for (std::size_t i = 0; i < quarters.size(); ++i) {
            EXPECT_EQ(FrameCommand(requests[i + 1]), cmd::Data64);
            EXPECT_EQ(ReadWord(requests[i + 1], 4), quarters[i].first);
            EXPECT_EQ(ReadWord(requests[i + 1], 6), quarters[i].second);
        }
        EXPECT_EQ(program.main().TEXTStatus->text(), "Data[64] block received!");
        // Called by hand, so that this board's program is torn down while its sensor still exists
        // and before the next pass starts another.
        TearDown();
    }
}

TEST_F(LiveModes, VideoModeReadsOneBlockOnOtherBoardsAndDrawsItOverVirtualPixels)
{
    SimulatedSensor sensor(Board(2));
    Program& program = Start({sensor.device()});
    sensor.server().ClearRequests();
    StopAfterFirstCycle(program);
    Click(program.main().BTNVideo);

    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::Measurement, cmd::Data256OrReset}));
    const Frame block = sensor.requests()[1];
    // Everything after the header must be zero, because command 11 is shared with the reset: the
    // zero words mark it as a line read, which is also how IsLiveRequest tells the two apart.
    EXPECT_TRUE(std::all_of(block.begin() + 4, block.end(), [](std::uint8_t b) { return b == 0; }));
    const auto curve = program.main().GRAPHVideo->curvePoints(0);
    ASSERT_EQ(curve.size(), 256u);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].x(), program.sensor.xArray8[i]);
        EXPECT_EQ(curve[i].y(), program.video.adcbuf[i]);
    }
    // Without this, the comparison above would also pass on a buffer that was never filled, with
    // zeros on both sides.
    EXPECT_TRUE(std::any_of(program.video.adcbuf.begin(), program.video.adcbuf.end(), [](auto v) { return v > 0; }));
    EXPECT_EQ(program.main().TEXTStatus->text(), "Data[256] block received!");
    EXPECT_TRUE(program.main().GRAPHVideo->isVisible());
    EXPECT_FALSE(program.main().STRIPRaw->isVisible());
}

TEST_F(LiveModes, VideoModeRequestCarriesThePreviousReplyAndEndsOnSilence)
{
    SimulatedSensor sensor;
    Program& program = Start({sensor.device()});
    // Two replies make three measurement requests: the second can show what the first reply left
    // behind, and the third meets silence and ends the mode.
    AnswerMeasurements(sensor, 2);
    sensor.server().ClearRequests();
    Click(program.main().BTNVideo);

    std::vector<Frame> measurements;
    // Line blocks are requested between the measurements, so those are filtered out before the
    // requests are compared by position.
    for (const Frame& f : sensor.requests())
        if (FrameCommand(f) == cmd::Measurement)
            measurements.push_back(f);
    ASSERT_EQ(measurements.size(), 3u);
    // Word 2 holds the Mvalue, 101 in the first reply. Run mode differs here: it sends the
    // parameter set from the panels each time.
    EXPECT_EQ(ReadWord(measurements[1], 4 + 2 * 2), 101) << "the second request carries the first reply's words";
    EXPECT_EQ(program.main().TEXTStatus->text(), "Timeout RS232-Line!");
    EXPECT_TRUE(program.main().BTNVideo->isEnabled());
    EXPECT_EQ(program.stop_flag, 1);
}

}  // namespace
}  // namespace tarnov::testing
