// SPDX-License-Identifier: GPL-3.0-or-later
// Measurement replies that are noise on the line, or answer another
// request: the live modes neither draw, record, count nor publish them, say
// so on the lamp and in View > Messages, and measure on.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include "app/message_window.h"
#include "app/program_export.h"
#include "live_line.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"
#include "statistics/statistics_window.h"

namespace tarnov::testing {
namespace {

// The tests run a live mode on a simulated sensor with faults switched on and then compare four
// witnesses: the log file, the statistics count, the message window and the lamp. RunWith does the
// whole run and returns after the mode has been stopped, so the accessors below it are meant for
// afterwards. This text is the fixed start of the message, up to the bracket where the details of
// each case begin.
constexpr const char* kGarbledText = "Garbled reply to a measurement request, not taken (";

class GarbledReplies : public ProgramTest, public ::testing::WithParamInterface<Mode> {
protected:
    // The live mode of the row on a sensor whose measurement replies the
    // faults garble, recording and counting, until it has asked `requests`
    // times.
    void RunWith(const sim::Faults& faults, int requests)
    {
        sensor_ = std::make_unique<SimulatedSensor>(Board(GetParam().pcbtype));
        Start({sensor_->device()});
        AnswerMeasurements(*sensor_, 1000);  // Mvalue 100 + n for the n-th reply
        // Set after the start-up, so the program first comes up on a sensor that answers properly.
        sensor_->server().SetFaults(faults);
        shown_ = RecordStatus(p());
        // Wraps the sink in place, which is copied into the lambda before the new one is assigned,
        // so texts still reach it. The lamp is read at the moment of the message because a later
        // good reply may change it.
        p().link.statusSink = [this, show = p().link.statusSink](const std::string& text) {
            if (text.rfind(kGarbledText, 0) == 0)
                lampWhenTold_ = p().main().LEDLink->text();
            show(text);
        };
        // Opens the statistics window before measuring; Counted() uses it without a null check.
        p().panel->findChild<QAction*>("actionQualityStatistics")->trigger();
        QString error;
        ASSERT_TRUE(p().measurementLog.Start(dir_.filePath("log.csv"), DescribeProgramExport(p(), "log"), error));
        auto& m = p().main();
        // Waits on requests the sensor received, not on replies taken, as with every reply garbled
        // none would be taken and the mode would never be stopped. It must be set up before the
        // click, which blocks.
        WhenReady([this, requests] { return MeasurementsOf(*sensor_) >= requests; },
                  [&m] { QTest::mousePress(m.BTNStop, Qt::LeftButton); }, p().panel.get());
        Click(GetParam().live == Live::Run ? m.BTNRun : m.BTNVideo);
        p().measurementLog.Stop();
    }

    std::vector<int> Logged() const { return LoggedMvalues(dir_.filePath("log.csv")); }
    std::int64_t Counted() { return FindStatisticsWindow(*p().panel)->statistics().count(); }
    QString Messages() { return MessagesOf(p())->log().Text(); }
    QString LampTip() { return p().main().LEDLink->toolTip(); }
    QString LampWhenTold() const { return lampWhenTold_; }

    bool Shown(const std::string& text) const
    {
        return std::find(shown_->begin(), shown_->end(), text) != shown_->end();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<SimulatedSensor> sensor_;
    std::shared_ptr<std::vector<std::string>> shown_;
    QString lampWhenTold_;  // the lamp's word as a garbled reply was told
};

sim::Faults OnMeasurements(sim::Faults faults)
{
    // Limits the faults to measurement requests, so all other traffic is answered as usual.
    faults.commands = {cmd::Measurement};
    return faults;
}

TEST_P(GarbledReplies, NoiseOnEveryThirdReplyIsNeitherRecordedNorCountedAndTheLiveModeGoesOn)
{
    sim::Faults noise;
    noise.garbageEvery = 3;
    // Of 16 requests the 3rd, 6th, 9th, 12th and 15th are garbled, which leaves up to 11 good
    // ones. The bounds below are looser, as the stop may cut off the last replies.
    RunWith(OnMeasurements(noise), 16);

    const std::vector<int> logged = Logged();
    ASSERT_GE(logged.size(), 8u) << "the live mode measured on between the garbled replies";
    // The n-th reply has Mvalue 100 + n, so 103 or 106 in the log would be a garbled one, while
    // 104 is good.
    for (const int mvalue : logged)
        EXPECT_NE((mvalue - 100) % 3, 0) << "a garbled reply was recorded: Mvalue " << mvalue;
    EXPECT_EQ(Counted(), static_cast<std::int64_t>(logged.size())) << "the statistics count what was recorded";
    const auto garbled = Messages().count(QString::fromLatin1(kGarbledText));
    EXPECT_GE(garbled, 4) << "each garbled reply between good ones is told";
    EXPECT_TRUE(LampTip().contains(QStringLiteral("Garbled replies since the port was opened: %1").arg(garbled)))
        << LampTip().toStdString();
    EXPECT_FALSE(Shown("Timeout RS232-Line!"));
}

TEST_P(GarbledReplies, RepliesEchoingAnotherCommandAreToldOnceAndNothingIsTaken)
{
    sim::Faults echo;
    echo.wrongEcho = true;
    RunWith(OnMeasurements(echo), 8);

    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Counted(), 0);
    EXPECT_TRUE(p().main().NUMMvalueReadout->isStale()) << "no measured value is shown";
    EXPECT_EQ(Messages().count(QString::fromLatin1(kGarbledText)), 1) << "a run of them is told once";
    EXPECT_EQ(LampWhenTold(), "Garbled");
    EXPECT_TRUE(LampTip().contains("echo 0x00F7")) << "the last one named: " << LampTip().toStdString();
    EXPECT_FALSE(Shown("Timeout RS232-Line!")) << "the live mode went on";
}

// Each test runs once for every row of kModes and carries the row's name.
INSTANTIATE_TEST_SUITE_P(Table, GarbledReplies, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnov::testing
