// SPDX-License-Identifier: GPL-3.0-or-later
// Run mode and video mode on their own context: the line owner on a pty
// against the simulator, and a view that records what it was told; no
// panels, no Program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/run_mode.h"
#include "display/video_mode.h"
#include "integration/live_parts.h"
#include "link/exchanges.h"

namespace tarnov::testing {
namespace {

class RecordingView : public LiveView {
public:
    explicit RecordingView(const MeasurementValues& shown) : shown_(shown) {}

    void Enter(LiveMode mode) override { told.push_back(mode == LiveMode::Run ? "enter run" : "enter video"); }
    void Leave() override { told.push_back("leave"); }
    void AllowStart() override { told.push_back("allow start"); }
    void ShowMeasurement() override { Tell("measurement "); }
    void ShowVideoCycle() override { Tell("video cycle "); }

    std::vector<std::string> told;
    std::function<void()> afterShow;  // runs inside the live mode, as a click on the panels would

private:
    void Tell(const std::string& what)
    {
        told.push_back(what + std::to_string(shown_.Mvalue));
        if (afterShow)
            afterShow();
    }

    const MeasurementValues& shown_;
};

class LiveModes : public ::testing::Test, protected LiveParts {
protected:
    void SetUp() override
    {
        Open();
        sinks.Add(this, [this](const MeasurementValues& m) { given.push_back(m.Mvalue); });
    }

    void TearDown() override { Close(); }

    void StopWhenShown(std::uint16_t mvalue)
    {
        view.afterShow = [this, mvalue] {
            if (measurement.Mvalue == mvalue)
                CC_BTNStop(live, ControlEvent::LeftClick);
        };
    }

    std::int64_t Requests(std::uint16_t command) const
    {
        const std::vector<std::uint16_t> sent = sensor.commands();
        return std::count(sent.begin(), sent.end(), command);
    }

    RecordingView view{measurement};
    LiveContext live = ContextWith(view);
    std::vector<std::uint16_t> given;  // what the sinks were handed
};

// Each measurement is drawn once, in order, and handed on; after Stop none
// is drawn, and the request that was out when Stop came is the last.
TEST_F(LiveModes, RunModeDrawsEachMeasurementOnceUntilStop)
{
    AnswerMeasurements(sensor, 100);
    StopWhenShown(103);
    CC_BTNRun(live, ControlEvent::Commit);

    EXPECT_EQ(view.told, (std::vector<std::string>{"enter run", "measurement 101", "measurement 102",
                                                   "measurement 103", "allow start", "leave"}));
    EXPECT_EQ(given, (std::vector<std::uint16_t>{101, 102, 103}));
    EXPECT_EQ(Requests(cmd::Measurement), 4) << "the next request goes out before a reply is drawn";
    EXPECT_EQ(stopFlag, 1);
}

// The sensor falls silent: run mode ends on the line's own limit (here a
// short one) with its text, and the view is left as after Stop.
TEST_F(LiveModes, RunModeEndsOnTheLinesLimitWhenTheSensorFallsSilent)
{
    AnswerMeasurements(sensor, 2);
    link.line.replyLimit = 0.05;
    CC_BTNRun(live, ControlEvent::Commit);

    EXPECT_EQ(view.told, (std::vector<std::string>{"enter run", "measurement 101", "measurement 102", "leave"}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Timeout RS232-Line!");
    EXPECT_EQ(stopFlag, 1);
}

// Actions asked for while a reply is due go out between two measurements,
// in the order asked, after the reply was drawn.
TEST_F(LiveModes, ActionsAskedForInRunModeGoOutBetweenMeasurementsInOrder)
{
    AnswerMeasurements(sensor, 100);
    view.afterShow = [this] {
        if (measurement.Mvalue == 101) {
            link.line.Submit([this] { RequestParameterSet(link, EEPROM, link.pp); });
            link.line.Submit([this] { RequestParameterSet(link, RAM, link.pp); });
        }
        if (measurement.Mvalue == 103)
            CC_BTNStop(live, ControlEvent::LeftClick);
    };
    CC_BTNRun(live, ControlEvent::Commit);

    const std::vector<std::uint16_t> sent = sensor.commands();
    const std::vector<std::uint16_t> expected{cmd::Measurement, cmd::Measurement, cmd::GetEeprom, cmd::GetRam,
                                              cmd::Measurement, cmd::Measurement};
    EXPECT_EQ(std::vector<std::uint16_t>(sent.end() - static_cast<std::int64_t>(expected.size()), sent.end()), expected);
    EXPECT_EQ(given, (std::vector<std::uint16_t>{101, 102, 103}));
}

// Each cycle is a measurement and the whole video line in four quarters
// (board 100), drawn together; Stop ends it after the cycle shown.
TEST_F(LiveModes, VideoModeDrawsTheMeasurementAndTheWholeLineEachCycle)
{
    AnswerMeasurements(sensor, 100);
    StopWhenShown(102);
    CC_BTNVideo(live, ControlEvent::Commit);

    EXPECT_EQ(view.told, (std::vector<std::string>{"enter video", "video cycle 101", "video cycle 102",
                                                   "allow start", "leave"}));
    EXPECT_EQ(given, (std::vector<std::uint16_t>{101, 102}));
    EXPECT_EQ(Requests(cmd::Measurement), 2);
    EXPECT_EQ(Requests(cmd::Data64), 8);
    EXPECT_TRUE(std::any_of(video.adcbuf.begin(), video.adcbuf.end(), [](std::uint16_t s) { return s != 0; }));
}

}  // namespace
}  // namespace tarnov::testing
