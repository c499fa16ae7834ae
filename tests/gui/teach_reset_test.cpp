// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/frame.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using TeachReset = ProgramTest;

// The hook swaps the answer to this one command for an empty one and passes every other answer
// through, so the rest of the exchange goes on as usual. The tests still find the silenced request
// in commands().
void Silence(SimulatedSensor& sensor, std::uint16_t command)
{
    sensor.server().SetAnswerHook([command](const Frame& request, std::vector<std::uint8_t> answer) {
        return FrameCommand(request) == command ? std::vector<std::uint8_t>{} : answer;
    });
}

// The sixteen words a request carries.
Packet Words(const Frame& request)
{
    Packet words{};
    DecodeWords(request, PNUM, words);
    return words;
}

TEST_F(TeachReset, AnsweredTeachReadsTheParameterSetBackFromRam)
{
    SimulatedSensor sensor;
    Packet ram = sensor.ram();
    ram[8] = 1;  // a target the sensor will not measure
    // Set before Start so that the set-up brings the 1 into the window; the ASSERT below makes
    // sure it arrived, as the check for a changed target would otherwise prove nothing.
    sensor.setRam(ram);
    Start({sensor.device()});
    ASSERT_EQ(p().main().NUMTargetValue->word(), 1);
    const Packet ppBefore = p().link.pp;
    const auto shown = RecordStatus(p());
    // Drops the set-up's requests, so that commands() holds what the click caused and
    // requests()[0] is the teach.
    sensor.server().ClearRequests();

    Click(p().main().ButtonTeach);

    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::Teach, cmd::GetRam}));
    EXPECT_EQ(Words(sensor.requests()[0]), ppBefore) << "the teach sends pp as it stands";
    EXPECT_EQ(*shown, (std::vector<std::string>{"New setpoint value teached!", "Waiting for parameter-frame ...",
                                                 "Parameter-frame received! - Line Ok!"}));
    EXPECT_NE(sensor.ram()[8], 1);
    EXPECT_EQ(p().main().NUMTargetValue->word(), sensor.ram()[8]);
    EXPECT_EQ(p().params.tVal, sensor.ram()[8]);
}

TEST_F(TeachReset, UnansweredTeachTimesOutWithoutReadingBack)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // A GetRam would still be answered, so its absence from commands() shows that the program did
    // not ask for one after the timeout.
    Silence(sensor, cmd::Teach);
    const ParameterSet before = p().params;
    const auto shown = RecordStatus(p());
    sensor.server().ClearRequests();

    Click(p().main().ButtonTeach);

    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::Teach}));
    EXPECT_EQ(*shown, (std::vector<std::string>{"New setpoint value teached!", "Timeout-RS-232..."}));
    EXPECT_EQ(p().main().TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_EQ(p().params, before);
}

// The reset's reply words are not used, but stay in pp for the next request
// that sends pp as it stands.
TEST_F(TeachReset, ResetAnsweredOrNot)
{
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "silent");
        SimulatedSensor sensor;
        Program& program = Start({sensor.device()});
        if (!answered)
            Silence(sensor, cmd::Data256OrReset);
        const Packet ppBefore = program.link.pp;
        const auto shown = RecordStatus(program);
        sensor.server().ClearRequests();

        Click(program.main().ButtonReset);

        ASSERT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::Data256OrReset}));
        EXPECT_EQ(Words(sensor.requests()[0]), ppBefore);
        const std::string outcome = answered ? "Reset of analog-output Max/Min OK!" : "Timeout-RS-232...";
        EXPECT_EQ(*shown, (std::vector<std::string>{"Reset Max/Min values...", outcome}));
        std::uint16_t anaMin = 0;
        // Looked at in both rounds: the hook withholds only the answer, so the model has carried
        // out the reset even where the program reports a timeout.
        sensor.server().WithModel([&](sim::SensorModel& m) { anaMin = m.ccd().anaMin(); });
        EXPECT_EQ(anaMin, program.sensor.ccdvirtpixel - 1) << "the sensor did reset";
        if (answered) {
            const Packet reply = sensor.ram();  // what the sensor answers a reset with
            EXPECT_EQ(program.link.pp, reply);
            Click(program.main().ButtonTeach);
            // The requests were not cleared after the reset, so index 0 is still the reset and
            // index 1 the teach.
            EXPECT_EQ(Words(sensor.requests()[1]), reply) << "the teach carries the reset's reply";
        }
        // Ends this round's program while its sensor still exists and before the next Start. The
        // framework calls TearDown once more after the last round.
        TearDown();
    }
}

// Pressed during run mode the teach runs inside its loop; its GET follows,
// and run mode goes on with the next measurement.
TEST_F(TeachReset, TeachDuringRunModeReadsBackAndRunModeGoesOn)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    sensor.server().ClearRequests();
    auto measurements = [&] {
        const auto codes = sensor.commands();
        return std::count(codes.begin(), codes.end(), cmd::Measurement);
    };
    // Stays 0 until the teach is pressed, then holds the number of measurements requested by that
    // time.
    std::ptrdiff_t atTeach = 0;
    auto* timer = new QTimer(m.BTNRun);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        if (atTeach == 0 && measurements() >= 3 && p().link.rx_flag == 1) {
            // Stopped around the click, so that events processed during the teach cannot enter
            // this handler again.
            timer->stop();
            atTeach = measurements();
            Click(m.ButtonTeach);
            timer->start();
        } else if ((atTeach > 0 && measurements() >= atTeach + 3) || measurements() > 2000) {
            // With the teach at 3 measurements, Stop comes at 6. The limit of 2000 ends run mode
            // even if the teach was not pressed; the ASSERT_NE below then fails instead of the
            // test running on.
            timer->stop();
            QTest::mousePress(m.BTNStop, Qt::LeftButton);
        }
    });
    timer->start();

    // Returns when run mode has ended, so the teach and the stop have to come from the timer
    // started before it.
    Click(m.BTNRun);

    const auto codes = sensor.commands();
    const auto teach = std::find(codes.begin(), codes.end(), cmd::Teach);
    ASSERT_NE(teach, codes.end());
    ASSERT_LT(teach + 2, codes.end());
    EXPECT_EQ(*(teach + 1), cmd::GetRam);
    EXPECT_EQ(*(teach + 2), cmd::Measurement);
    EXPECT_EQ(m.TEXTStatus->text(), "Parameter-frame received! - Line Ok!");
    EXPECT_EQ(m.NUMTargetValue->word(), sensor.ram()[8]);
}

}  // namespace
}  // namespace tarnov::testing
