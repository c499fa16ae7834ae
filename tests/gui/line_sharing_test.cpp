// SPDX-License-Identifier: GPL-3.0-or-later
// Actions pressed while a live mode runs, on a paced half-duplex line (a
// request that meets a reply still due is dropped, as the sensor drops it):
// each action waits for the reply due, runs its own exchange, and the live
// mode goes on with its own replies only.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/compare_dialog.h"
#include "app/panel_mapping.h"
#include "app/program_export.h"
#include "link/sensor_commands.h"
#include "live_line.h"
#include "model/frame.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// Every measurement reply says Mvalue 4321, which no other reply carries in
// its word 2: a reply taken for another's shows.
constexpr std::uint16_t kMarkedMvalue = 4321;

void MarkMeasurements(SimulatedSensor& sensor)
{
    sensor.server().SetAnswerHook([](const Frame& request, std::vector<std::uint8_t> answer) {
        if (FrameCommand(request) == cmd::Measurement && answer.size() == kFrameSize)
            WriteWord(answer, 4 + 2 * 2, kMarkedMvalue);
        return answer;
    });
}

Packet Words(const Frame& f)
{
    Packet words{};
    DecodeWords(f, PNUM, words);
    return words;
}

class LineSharing : public ProgramTest {
protected:
    void StartOn(const Mode& mode)
    {
        sensor_ = std::make_unique<SimulatedSensor>(Board(mode.pcbtype), HalfDuplexLine());
        Start({sensor_->device()});
        MarkMeasurements(*sensor_);
        shown_ = RecordStatus(p());
        QString error;
        ASSERT_TRUE(p().measurementLog.Start(LogPath(), DescribeProgramExport(p(), "log"), error))
            << error.toStdString();
    }

    QString LogPath() const { return dir_.filePath("log.csv"); }

    SimulatedSensor& sensor() { return *sensor_; }
    std::vector<std::string>& shown() { return *shown_; }

    int Measurements() const { return MeasurementsOf(*sensor_); }

    // Runs the live mode; once it has measured a few times, runs act while a
    // reply is due (the case that used to cross two exchanges), then lets the
    // live mode measure a few times more and stops it, unless act ended it.
    // Returns the index of the first request that act made.
    std::size_t RunWithAction(Live live, const std::function<void()>& act)
    {
        auto& m = p().main();
        auto actionAt = std::make_shared<std::size_t>(0);
        WhenReady([this] { return Measurements() >= 3 && p().link.line.ReplyDue(); },
                  [this, act, actionAt, &m] {
                      *actionAt = sensor_->requests().size();
                      act();
                      const int then = Measurements();
                      // Owned by the panel: when the action ended the live mode, it never fires.
                      WhenReady([this, then] { return Measurements() >= then + 3; },
                                [&m] { QTest::mousePress(m.BTNStop, Qt::LeftButton); }, p().panel.get());
                  },
                  p().panel.get());
        Click(live == Live::Run ? m.BTNRun : m.BTNVideo);  // returns when the live mode has ended
        return *actionAt;
    }

    // The first measurement request after the action's last request.
    std::optional<Packet> NextMeasurementAfterAction(std::size_t actionAt)
    {
        const auto frames = sensor_->requests();
        std::size_t last = actionAt;
        for (std::size_t i = actionAt; i < frames.size(); ++i)
            if (!IsLiveRequest(frames[i]))
                last = i;
        for (std::size_t i = last + 1; i < frames.size(); ++i)
            if (FrameCommand(frames[i]) == cmd::Measurement)
                return Words(frames[i]);
        return std::nullopt;
    }

public:
    bool Shown(const std::string& text) const
    {
        return std::find(shown_->begin(), shown_->end(), text) != shown_->end();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<SimulatedSensor> sensor_;
    std::shared_ptr<std::vector<std::string>> shown_;
};

// What an action is to leave behind.
struct Outcome {
    bool endsLiveMode = false;
    // Whether a video request after it carries the calibration reply (the
    // live mode sends pp as the action left it) rather than the parameter set.
    bool leavesCalibrationWords = false;
};

struct Action {
    const char* name;
    // Prepares the sensor or the panels before the live mode starts.
    std::function<void(Program&, SimulatedSensor&)> prepare;
    std::function<void(Program&)> act;
    // Checks that the action's result is its own reply.
    std::function<void(Program&, SimulatedSensor&, LineSharing&)> check;
    Outcome outcome = {};
};

constexpr std::uint16_t kDistinctPower = 777;

void ReadRamWithAnotherPower(Program&, SimulatedSensor& sensor)
{
    Packet ram = sensor.ram();
    ram[0] = kDistinctPower;
    sensor.setRam(ram);
}

const Action kActions[] = {
    {"get", ReadRamWithAnotherPower, [](Program& p) { Click(p.main().BTNGet); },
     [](Program& p, SimulatedSensor&, LineSharing&) { EXPECT_EQ(p.main().NUMPower->word(), kDistinctPower); }},
    {"send_ram", [](Program& p, SimulatedSensor&) { p.main().NUMPower->setWord(654); },
     [](Program& p) { QTest::mousePress(p.main().BTNSend, Qt::LeftButton); },
     [](Program&, SimulatedSensor& sensor, LineSharing& t) {
         EXPECT_EQ(sensor.ram()[0], 654);
         EXPECT_TRUE(t.Shown("Line Ok!"));
     }},
    {"teach", [](Program&, SimulatedSensor&) {}, [](Program& p) { Click(p.main().ButtonTeach); },
     [](Program& p, SimulatedSensor& sensor, LineSharing& t) {
         EXPECT_EQ(p.main().NUMTargetValue->word(), sensor.ram()[8]) << "teach's GET shows the taught target";
         EXPECT_TRUE(t.Shown("New setpoint value teached!"));
     }},
    {"reset", [](Program&, SimulatedSensor&) {}, [](Program& p) { Click(p.main().ButtonReset); },
     [](Program&, SimulatedSensor&, LineSharing& t) { EXPECT_TRUE(t.Shown("Reset of analog-output Max/Min OK!")); }},
    {"calibration_start",
     [](Program&, SimulatedSensor& sensor) {
         Packet ram = sensor.ram();
         ram[12] = 2048;  // slope 2.0
         ram[13] = 30100;  // offset 100
         sensor.setRam(ram);
     },
     [](Program& p) { Click(p.pop().ActivateCalibration); },
     [](Program& p, SimulatedSensor&, LineSharing& t) {
         EXPECT_EQ(p.pop().NUMCalSlope->floatValue(), 2.0f);
         EXPECT_EQ(p.pop().NUMCalOffset->floatValue(), 100.0f);
         EXPECT_TRUE(t.Shown("Calibration activated!"));
     },
     {false, true}},
    {"calibration_store", [](Program&, SimulatedSensor&) {},
     [](Program& p) {
         // A fit of slope 3.0 and intercept -20, as the fit button leaves it.
         p.calibration.slopeval = 3.0;
         p.calibration.interval = -20.0;
         p.calibration.oldMode = p.params.eMode;
         p.pop().ButtonSaveCalValues->setEnabled(true);
         Click(p.pop().ButtonSaveCalValues);
     },
     [](Program& p, SimulatedSensor& sensor, LineSharing& t) {
         EXPECT_EQ(sensor.ram()[12], 3072);
         EXPECT_EQ(sensor.ram()[13], 29980);
         EXPECT_EQ(p.pop().NUMCalSlope->floatValue(), 3.0f) << "the reported slope word";
         EXPECT_EQ(p.pop().NUMCalOffset->floatValue(), -20.0f) << "the reported intersect word";
         EXPECT_TRUE(t.Shown("New Calibration values in activated in RAM!"));
     },
     {false, true}},
    {"calibration_end",
     [](Program&, SimulatedSensor& sensor) {
         Packet ram = sensor.ram();
         ram[12] = 1536;  // slope 1.5
         sensor.setRam(ram);
     },
     [](Program& p) { Click(p.pop().DiscardCalibration); },
     [](Program& p, SimulatedSensor&, LineSharing& t) {
         EXPECT_EQ(p.pop().NUMCalSlope->floatValue(), 1.5f);
         EXPECT_TRUE(t.Shown("Calibration stopped successfully!"));
     },
     {true, false}},
    {"comparison_read", ReadRamWithAnotherPower,
     [](Program& p) {
         auto* dialog = p.panel->findChild<CompareDialog*>("compareDialog");
         Click(dialog->findChild<QPushButton*>("compareRefreshB"));
     },
     [](Program& p, SimulatedSensor&, LineSharing&) {
         auto* dialog = p.panel->findChild<CompareDialog*>("compareDialog");
         EXPECT_EQ(dialog->findChild<QLabel*>("compareMessageB")->text(), "Parameter-frame received! - Line Ok!");
         auto& table = *dialog->findChild<QTableWidget*>("compareTable");
         EXPECT_EQ(table.item(0, 2)->text(), QString::number(kDistinctPower)) << "set B is the GET reply";
         EXPECT_NE(p.main().NUMPower->word(), kDistinctPower) << "the panels stay as they were";
     }},
};

using Row = std::tuple<Mode, Action>;

void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

class EveryLiveModeEveryAction : public LineSharing, public ::testing::WithParamInterface<Row> {};

TEST_P(EveryLiveModeEveryAction, TheActionTakesItsOwnReplyAndTheLiveModeGoesOnWithItsOwn)
{
    const auto& [mode, action] = GetParam();
    StartOn(mode);
    if (std::string(action.name) == "comparison_read")
        ShowCompareDialog(p());
    action.prepare(p(), sensor());
    sensor().server().ClearRequests();

    const std::size_t actionAt = RunWithAction(mode.live, [&] { action.act(p()); });
    p().measurementLog.Stop();

    EXPECT_EQ(sensor().server().Overlaps(), 0);
    EXPECT_FALSE(Shown("Timeout RS232-Line!")) << "the live mode never missed a reply";
    EXPECT_FALSE(Shown("Timeout-RS-232...")) << "the action never missed its reply";
    action.check(p(), sensor(), *this);
    const std::vector<int> logged = LoggedMvalues(LogPath());
    EXPECT_GE(logged.size(), 3u);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), kMarkedMvalue), static_cast<std::int64_t>(logged.size()))
        << "only measurement replies reach the log";
    EXPECT_EQ(p().main().NUMMvalueReadout->value(), kMarkedMvalue) << "and the readouts";

    const auto next = NextMeasurementAfterAction(actionAt);
    if (action.outcome.endsLiveMode) {
        EXPECT_FALSE(next) << "ending the calibration ends the live mode";
        return;
    }
    ASSERT_TRUE(next) << "the live mode goes on";
    if (mode.live == Live::Run) {
        EXPECT_EQ(*next, CopyVarsToPP(PanelParameterSet(p()), p().sensor.softversion)) << "the panels' set";
    } else {
        const Packet ram = sensor().ram();
        const Packet left = action.outcome.leavesCalibrationWords ? Packet{ram[12], ram[13]} : ram;
        EXPECT_EQ(*next, left) << "pp as the action left it";
    }
    EXPECT_EQ(p().params.tVal, sensor().ram()[8]) << "tVal is the sensor's, from a measurement reply";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryLiveModeEveryAction, ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kActions)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The calibration as users do it: in run mode, each click whenever they
// like, on the start values of the sizes. Ends with a SEND of what was stored.
TEST_F(LineSharing, TheWholeCalibrationInRunModeStoresAndSendsTheFittedWords)
{
    StartOn(kModes[0]);
    auto mvalue = std::make_shared<std::atomic<int>>(241);
    sensor().server().SetAnswerHook([mvalue](const Frame& request, std::vector<std::uint8_t> answer) {
        if (FrameCommand(request) == cmd::Measurement && answer.size() == kFrameSize)
            WriteWord(answer, 4 + 2 * 2, static_cast<std::uint16_t>(mvalue->load()));
        return answer;
    });
    auto& m = p().main();
    auto& u = p().pop();
    Click(m.TOGGBTN_ParaII);
    sensor().server().ClearRequests();
    QObject* owner = p().panel.get();
    auto readout = [this](platform::NumericReadout* field, int value) {
        return [this, field, value] { return Measurements() >= 2 && field->value() == value; };
    };
    auto sendAt = std::make_shared<std::size_t>(0);

    // A click on an action that talks to the sensor is taken up between two
    // measurements; the next click waits until it has been.
    WhenReady([this] { return Measurements() >= 3; }, [&] {
        Click(u.ActivateCalibration);
        WhenReady([&u] { return u.CheckStep1->isEnabled(); }, [&] {
            Click(u.CheckStep1);
            WhenReady(readout(u.NUMObject1Readout, 241), [&] {
                Click(u.ButtonAcceptObject1);
                *mvalue = 662;
                Click(u.CheckStep2);
                WhenReady(readout(u.NUMObject2Readout, 662), [&] {
                    Click(u.ButtonAcceptObject2);
                    Click(u.ButtonDoFit);
                    Click(u.ButtonSaveCalValues);
                    WhenReady([&u] { return !u.ButtonSaveCalValues->isEnabled(); }, [&] {
                        EXPECT_EQ(u.NUMCalSlope->floatValue(), 34052.0f / 1024.0f);
                        EXPECT_EQ(u.NUMCalOffset->floatValue(), -55.0f);
                        *sendAt = sensor().requests().size();
                        QTest::mousePress(m.BTNSend, Qt::LeftButton);
                        WhenReady([this] { return Measurements() >= 30; },
                                  [&m] { QTest::mousePress(m.BTNStop, Qt::LeftButton); }, owner);
                    }, owner);
                }, owner);
            }, owner);
        }, owner);
    }, owner);
    Click(m.BTNRun);

    EXPECT_EQ(sensor().server().Overlaps(), 0);
    EXPECT_FALSE(Shown("Timeout RS232-Line!"));
    EXPECT_FALSE(Shown("Timeout-RS-232..."));
    EXPECT_EQ(p().calibration.pixel, (std::array<double, 2>{241, 662}));
    EXPECT_EQ(sensor().ram()[12], 34052);
    EXPECT_EQ(sensor().ram()[13], 29945);
    const auto frames = sensor().requests();
    const auto send = std::find_if(frames.begin() + static_cast<std::ptrdiff_t>(*sendAt), frames.end(),
                                   [](const Frame& f) { return FrameCommand(f) == cmd::SendRam; });
    ASSERT_NE(send, frames.end());
    EXPECT_EQ(Words(*send)[12], 34052) << "the SEND carries the stored slope word";
    EXPECT_EQ(Words(*send)[13], 29945) << "and the stored intersect word";
}

}  // namespace
}  // namespace tarnov::testing
