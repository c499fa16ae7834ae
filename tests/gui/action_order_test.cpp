// SPDX-License-Identifier: GPL-3.0-or-later
// Actions pressed while a live mode waits for its reply, on a paced
// half-duplex line, as a user presses them (Alt and a button's letter): they
// go out in the order pressed, between two of the live mode's requests, each
// with its own reply. Stop ends the live mode's requests at once; a sensor
// that never answers SEND costs a live mode no pause; a sensor that falls
// silent times out the live mode first and then each action in turn.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "live_line.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

enum class Act { Get, Send, Teach, Reset };

// The letter each button's text marks.
Qt::Key KeyOf(Act act)
{
    switch (act) {
    case Act::Get: return Qt::Key_G;
    case Act::Send: return Qt::Key_S;
    case Act::Teach: return Qt::Key_H;
    case Act::Reset: return Qt::Key_M;
    }
    return Qt::Key_unknown;
}

constexpr std::uint16_t kRamPower = 777;    // what a GET brings to the panels
constexpr std::uint16_t kPanelPower = 654;  // on the panels until then

class ActionOrder : public ProgramTest {
protected:
    void StartOn(std::uint16_t pcbtype, sim::Faults faults = {})
    {
        sensor_ = std::make_unique<SimulatedSensor>(Board(pcbtype), HalfDuplexLine());
        Start({sensor_->device()});
        sensor_->server().SetFaults(faults);
        shown_ = RecordStatus(p());
        p().panel->activateWindow();  // the letters reach the panel's buttons
        ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
    }

    void Press(Act act) { QTest::keyClick(p().panel.get(), KeyOf(act), Qt::AltModifier); }

    // Runs the live mode; once it has measured a few times, runs act while
    // its reply is due, and stops it once done() holds (or after a while,
    // failing). Returns when the live mode has ended.
    void RunWhile(Live live, const std::function<void()>& act, const std::function<bool()>& done)
    {
        auto& m = p().main();
        QObject* owner = p().panel.get();
        WhenReady([this] { return Measurements() >= 3 && p().link.line.ReplyDue(); },
                  [this, act, done, owner, &m] {
                      actedAt_ = sensor_->requests().size();
                      act();
                      WhenReady(done, [&m] { QTest::mousePress(m.BTNStop, Qt::LeftButton); }, owner);
                  },
                  owner);
        QTimer::singleShot(20000, owner, [&m] {
            ADD_FAILURE() << "the live mode did not get done";
            QTest::mousePress(m.BTNStop, Qt::LeftButton);
        });
        Click(live == Live::Run ? m.BTNRun : m.BTNVideo);
    }

    int Measurements() const { return MeasurementsOf(*sensor_); }
    std::vector<Frame> Actions() const { return ActionRequests(*sensor_, actedAt_); }

    bool Shown(const std::string& text) const
    {
        return std::find(shown_->begin(), shown_->end(), text) != shown_->end();
    }

    SimulatedSensor& sensor() { return *sensor_; }
    std::vector<std::string>& shown() { return *shown_; }

private:
    std::unique_ptr<SimulatedSensor> sensor_;
    std::shared_ptr<std::vector<std::string>> shown_;
    std::size_t actedAt_ = 0;
};

struct Pressed {
    const char* name;
    std::vector<Act> acts;
    std::vector<std::uint16_t> wire;  // the actions' requests, teach's read-back included
};

const Pressed kPressed[] = {
    {"get_send", {Act::Get, Act::Send}, {cmd::GetRam, cmd::SendRam}},
    {"send_teach_reset", {Act::Send, Act::Teach, Act::Reset}, {cmd::SendRam, cmd::Teach, cmd::GetRam, 11}},
    {"get_reset_teach_send",
     {Act::Get, Act::Reset, Act::Teach, Act::Send},
     {cmd::GetRam, 11, cmd::Teach, cmd::GetRam, cmd::SendRam}},
};

using Row = std::tuple<Mode, Pressed>;

void PrintTo(const Pressed& pressed, std::ostream* os) { *os << pressed.name; }

class ActionsPressedInOneMeasurement : public ActionOrder, public ::testing::WithParamInterface<Row> {};

TEST_P(ActionsPressedInOneMeasurement, GoOutInTheOrderPressedEachWithItsOwnReply)
{
    const auto& [mode, pressed] = GetParam();
    StartOn(mode.pcbtype);
    Packet ram = sensor().ram();
    ram[0] = kRamPower;
    sensor().setRam(ram);
    p().main().NUMPower->setWord(kPanelPower);
    sensor().server().ClearRequests();

    int measuredAfter = 0;
    RunWhile(
        mode.live,
        [&] {
            for (const Act act : pressed.acts)
                Press(act);
        },
        [&] {
            if (Actions().size() < pressed.wire.size())
                return false;
            if (measuredAfter == 0)
                measuredAfter = Measurements();
            return Measurements() >= measuredAfter + 3;
        });

    std::vector<std::uint16_t> wire;
    for (const Frame& f : Actions())
        wire.push_back(FrameCommand(f));
    EXPECT_EQ(wire, pressed.wire) << "the actions reach the wire in the order pressed";
    EXPECT_EQ(sensor().server().Overlaps(), 0);
    EXPECT_FALSE(Shown("Timeout RS232-Line!")) << "the live mode had all its replies";
    EXPECT_FALSE(Shown("Timeout-RS-232...")) << "so had every action";

    const auto& acts = pressed.acts;
    const auto get = std::find(acts.begin(), acts.end(), Act::Get);
    const auto send = std::find(acts.begin(), acts.end(), Act::Send);
    if (get != acts.end()) {
        EXPECT_EQ(p().main().NUMPower->word(), kRamPower) << "the GET's reply is on the panels";
    }
    if (send != acts.end()) {
        Packet words{};
        for (const Frame& f : Actions())
            if (FrameCommand(f) == cmd::SendRam)
                DecodeWords(f, PNUM, words);
        EXPECT_EQ(words[0], get < send ? kRamPower : kPanelPower) << "the SEND carries the panels as they were then";
    }
    if (std::count(acts.begin(), acts.end(), Act::Teach) > 0) {
        EXPECT_TRUE(Shown("New setpoint value teached!"));
        EXPECT_EQ(p().main().NUMTargetValue->word(), sensor().ram()[8]) << "teach's read-back is its own reply";
    }
    if (std::count(acts.begin(), acts.end(), Act::Reset) > 0) {
        EXPECT_TRUE(Shown("Reset of analog-output Max/Min OK!"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActionsPressedInOneMeasurement, ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kPressed)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

sim::Faults QuietSend()
{
    sim::Faults faults;
    faults.quietSend = true;
    return faults;
}

struct SendingSensor {
    const char* name;
    bool answersSend;
};

void PrintTo(const SendingSensor& sensor, std::ostream* os) { *os << sensor.name; }

class ASendASecond : public ActionOrder, public ::testing::WithParamInterface<SendingSensor> {};

// The first SEND to a sensor that never answers SEND waits out the whole
// limit; every later one frees the line a guard after its frame: run mode
// keeps measuring between them.
TEST_P(ASendASecond, LeavesRunModeMeasuringWhetherTheSensorAnswersSendOrNot)
{
    StartOn(100, GetParam().answersSend ? sim::Faults{} : QuietSend());
    auto& m = p().main();
    sensor().server().ClearRequests();
    constexpr int kSends = 6;
    int sent = 0;
    QTimer everySecond(p().panel.get());
    everySecond.setInterval(1000);
    QObject::connect(&everySecond, &QTimer::timeout, [&] {
        if (sent == kSends) {
            QTest::mousePress(m.BTNStop, Qt::LeftButton);
            everySecond.stop();
            return;
        }
        m.NUMPower->setWord(static_cast<std::uint16_t>(600 + ++sent));
        Press(Act::Send);
    });
    everySecond.start();
    Click(m.BTNRun);

    EXPECT_EQ(sent, kSends) << "run mode ended early";
    EXPECT_EQ(sensor().server().Overlaps(), 0);
    EXPECT_FALSE(Shown("Timeout RS232-Line!"));
    EXPECT_EQ(sensor().ram()[0], 600 + kSends) << "every SEND reached the sensor";
    const auto frames = sensor().requests();
    std::vector<int> measuredBetween;
    int count = -1;  // before the first SEND
    for (const Frame& f : frames) {
        if (FrameCommand(f) == cmd::SendRam) {
            if (count >= 0)
                measuredBetween.push_back(count);
            count = 0;
        } else if (FrameCommand(f) == cmd::Measurement && count >= 0) {
            ++count;
        }
    }
    ASSERT_EQ(measuredBetween.size(), static_cast<std::size_t>(kSends - 1));
    // A second holds 26 measurements on this line; a SEND that waited out
    // the limit would leave none between two SENDs. The second SEND waits
    // behind the first one's whole limit, so the count starts at the third.
    for (std::size_t i = 2; i < measuredBetween.size(); ++i)
        EXPECT_GE(measuredBetween[i], 5) << "between SEND " << i + 1 << " and " << i + 2;
}

INSTANTIATE_TEST_SUITE_P(Table, ASendASecond,
                         ::testing::Values(SendingSensor{"answers_send", true}, SendingSensor{"quiet_send", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stop pressed while the line waits for a SEND's answer that never comes:
// the SEND is the last request, and Run is back at once.
TEST_F(ActionOrder, StopDuringAQueuedSendEndsTheMeasurementRequests)
{
    StartOn(100, QuietSend());
    auto& m = p().main();
    m.NUMPower->setWord(611);
    sensor().server().ClearRequests();
    WhenReady([this] { return Measurements() >= 3 && p().link.line.ReplyDue(); }, [&] {
        Press(Act::Send);
        WhenReady([this] { return sensor().ram()[0] == 611; },
                  [&m] { QTest::mousePress(m.BTNStop, Qt::LeftButton); }, p().panel.get());
    }, p().panel.get());
    Click(m.BTNRun);
    ProcessEventsUntil([] { return false; }, TIMEOUT);  // the answer's limit passes

    const auto frames = sensor().requests();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(FrameCommand(frames.back()), cmd::SendRam) << "no measurement request after Stop";
    EXPECT_TRUE(m.BTNRun->isEnabled());
    EXPECT_EQ(p().stop_flag, 1);
}

// A sensor falls silent with GET and Reset pressed behind run mode's
// request: run mode ends with its own text before either action goes out,
// then each action times out with its own, and View > Messages keeps all.
TEST_F(ActionOrder, ASilentSensorTimesOutTheLiveModeFirstThenEachActionInTurn)
{
    StartOn(100);
    std::size_t requestsAtLiveTimeout = 0;
    p().link.statusSink = [this, &requestsAtLiveTimeout, show = p().link.statusSink](const std::string& text) {
        if (text == "Timeout RS232-Line!")
            requestsAtLiveTimeout = sensor().requests().size();
        show(text);
    };
    WhenReady([this] { return Measurements() >= 3 && p().link.line.ReplyDue(); }, [this] {
        sim::Faults silent;
        silent.silentAfter = 0;
        sensor().server().SetFaults(silent);
        sensor().server().ClearRequests();
        WhenReady([this] { return Measurements() >= 1; }, [this] {
            Press(Act::Get);
            Press(Act::Reset);
        }, p().panel.get());
    }, p().panel.get());
    Click(p().main().BTNRun);
    ASSERT_TRUE(ProcessEventsUntil([this] { return ActionRequests(sensor()).size() == 2 &&
                                                   shown().back() == "Timeout-RS-232..."; },
                                   4 * TIMEOUT));

    std::vector<std::string> timeouts;
    for (const std::string& text : shown())
        if (text.rfind("Timeout", 0) == 0)
            timeouts.push_back(text);
    EXPECT_EQ(timeouts, (std::vector<std::string>{"Timeout RS232-Line!", "Timeout-RS-232...", "Timeout-RS-232..."}));
    EXPECT_EQ(requestsAtLiveTimeout, 1u) << "the live mode gave up before the GET went out";
    const auto actions = ActionRequests(sensor());
    EXPECT_EQ(FrameCommand(actions[0]), cmd::GetRam);
    EXPECT_EQ(FrameCommand(actions[1]), 11);
    const QString messages = MessagesOf(p())->log().Text();
    EXPECT_EQ(messages.count("Timeout-RS-232..."), 2) << "Messages keeps each action's time-out";
    EXPECT_EQ(messages.count("Timeout RS232-Line!"), 1);
}

// The port in use picked again in run mode: the measurement reply still due
// passes before the set-up's line check goes out, which then meets nothing.
TEST_F(ActionOrder, ThePortPickedAgainInRunModeIsSetUpWithoutMeetingTheLastReply)
{
    StartOn(100);
    auto* ring = p().main().DropDCom;
    std::size_t pickedAt = 0;
    WhenReady([this] { return Measurements() >= 3 && p().link.line.ReplyDue(); }, [&] {
        pickedAt = sensor().requests().size();
        emit ring->activated(ring->currentIndex());
    }, p().panel.get());
    Click(p().main().BTNRun);  // returns when the pick has ended run mode
    ASSERT_TRUE(ProcessEventsUntil([&] { return sensor().requests().size() >= pickedAt + 4; }));
    ProcessEventsUntil([] { return false; }, 0.2);

    std::vector<std::uint16_t> setUp;
    const auto frames = sensor().requests();
    for (std::size_t i = pickedAt; i < frames.size(); ++i)
        setUp.push_back(FrameCommand(frames[i]));
    EXPECT_EQ(setUp, (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_EQ(sensor().server().Overlaps(), 0);
    EXPECT_EQ(p().main().TEXTStatus->text().toStdString(), sim::SensorConfig{}.firmwareText);
}

// Export > Record measurements… opened in run mode: run mode measures on
// while the dialog is open, and the log starts once a file is chosen.
TEST_F(ActionOrder, TheRecordDialogLeavesRunModeMeasuring)
{
    StartOn(100);
    QTemporaryDir dir;
    const QString path = dir.filePath("live.csv");
    int atOpen = 0;
    int atChoice = 0;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
        atOpen = Measurements();
        WhenReady([&] { return Measurements() >= atOpen + 10; }, [&, d = &dialog] {
            atChoice = Measurements();
            d->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog*>(d)->accept();
        });
    });
    RunWhile(
        Live::Run, [this] { p().panel->findChild<QAction*>("actionRecord")->trigger(); },
        [this] { return p().measurementLog.lines() >= 5; });
    p().measurementLog.Stop();

    EXPECT_GE(atChoice, atOpen + 10) << "measured while the dialog was open";
    EXPECT_GE(p().measurementLog.lines(), 5);
    EXPECT_FALSE(Shown("Timeout RS232-Line!"));
}

}  // namespace
}  // namespace tarnov::testing
