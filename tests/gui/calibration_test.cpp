// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/builtin_simulator.h"
#include "link/sensor_commands.h"
#include "model/frame.h"
#include "model/parameter_ranges.h"
#include "platform/io/timing.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using Calibration = ProgramTest;

// What the simulated sensor is made to do.
struct SensorScript {
    // Atomic because the test changes it while the simulated sensor's answer hook may be reading
    // it.
    std::atomic<int> mvalue{0};              // the Mvalue of measurement replies while not 0
    // The default of -1 equals no 16-bit word, so every calibration request is answered until a
    // test sets a sub-function here.
    std::atomic<int> silentCalibration{-1};  // calibration requests with this sub-function go unanswered
};

// Installs an answer hook on the sensor and returns the script that steers it. The hook and the
// caller share ownership, so the hook can still read the script after the test's own pointer is
// gone.
std::shared_ptr<SensorScript> Script(SimulatedSensor& sensor)
{
    auto script = std::make_shared<SensorScript>();
    // The hook gets the answer by value: it can patch that copy and return it, or drop it by
    // returning an empty one.
    sensor.server().SetAnswerHook([script](const Frame& request, std::vector<std::uint8_t> answer) {
        const std::uint16_t command = FrameCommand(request);
        // The word at byte 4 of a calibration request is its sub-function. An empty answer leaves
        // the request without a reply, which the program reports as a time-out.
        if (command == cmd::Calibration && ReadWord(request, 4) == script->silentCalibration)
            return std::vector<std::uint8_t>{};
        // Byte 8 is the third word after the first four bytes of the reply. With mvalue at 0 the
        // simulator's own value passes through unchanged.
        if (command == cmd::Measurement && script->mvalue != 0)
            WriteWord(answer, 4 + 2 * 2, static_cast<std::uint16_t>(script->mvalue.load()));
        return answer;
    });
    return script;
}

// Everything but the type keeps the simulator's defaults. The type matters here because it decides
// the scale of the slope word: 512 per unit for type 104, 1024 for the others tested.
sim::SensorConfig SensorType(std::uint16_t ccdtype)
{
    sim::SensorConfig config;
    config.ccdtype = ccdtype;
    return config;
}

// RunInLiveLoop may poll ready many times before it is true, so it should have no side effects;
// action runs once.
struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
};

bool Always() { return true; }

// Runs the steps in order from inside the live loop, each once it is ready,
// the link is between two measurements (a reply in, the next request not yet
// written) and the actions pressed by the steps before have run (they wait
// for the line: a step after one that clicks an action on the line sees what
// the action did). A step that never becomes ready, or a live loop that goes
// on after the last step, stops the live loop and fails the test.
void RunInLiveLoop(Program& p, std::vector<Step> steps, double seconds = 20.0)
{
    // A child of the popup, which deletes it. At the end of a run the timer is only stopped, so
    // each call leaves one idle timer behind until then.
    auto* timer = new QTimer(p.popup.get());
    timer->setInterval(1);
    // Kept on the heap because the timer's lambda is not mutable and so cannot change an index it
    // holds by value.
    auto next = std::make_shared<std::size_t>(0);
    // The time counts from this call and not from the click that starts the live loop, so call
    // this shortly before that click.
    const double deadline = platform::Timer() + seconds;
    Program* program = &p;
    QObject::connect(timer, &QTimer::timeout, timer, [program, timer, next, deadline, steps = std::move(steps)] {
        const bool done = *next == steps.size();
        // The normal end: all steps have run and the last one, or what it set off, has stopped the
        // live loop.
        if (done && program->stop_flag == 1) {
            timer->stop();
            return;
        }
        // The click that started the live loop returns only when that loop ends, so stop_flag is
        // set here as well; a failure alone would leave the test hanging.
        if (platform::Timer() > deadline) {
            ADD_FAILURE() << (done ? "the live loop did not end" : "a step never became ready: ") << *next;
            timer->stop();
            program->stop_flag = 1;
            return;
        }
        // The last step has run but the live loop is still going: keep polling until it stops or
        // the deadline passes.
        if (done)
            return;
        // stop_flag is not 0 before the live loop starts, so the steps wait for it and this
        // function can be called ahead of the click. ready() comes last, so it is asked only when
        // a reply is complete and no action is pending.
        if (program->stop_flag != 0 || program->link.rx_flag != 1 || program->link.line.ActionsWaiting() ||
            !steps[*next].ready())
            return;
        timer->stop();  // the action may wait for the sensor: keep this timer out of its events
        // The index moves on before the action runs, so the count is already right if the action
        // stops the live loop. The timer is started again even after the last step, since the
        // check for the end runs in it too.
        steps[(*next)++].action();
        timer->start();
    });
    // The first tick comes when events are next processed, which is inside the click that runs the
    // live loop.
    timer->start();
}

// more must be another vector than steps: insert may not take its range from the vector it grows.
void Append(std::vector<Step>& steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

// Types as a user would, so the field's own checks see each key and can refuse it. Selecting
// everything first makes the text replace the old value, and Return commits it.
void Enter(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// One reference object: the value the sensor measures for it and the size typed for it. A fit
// draws the line through two such pairs.
struct Pair {
    std::uint16_t mvalue;
    std::uint16_t size;
};

// Accepts object 1, then object 2, each at its measured value and size.
std::vector<Step> AcceptBoth(Program& p, SensorScript& script, Pair first, Pair second)
{
    auto& u = p.pop();
    // The steps run after this function has returned, so they hold pointers to the program, the
    // script and the widgets. All of these must outlive the live loop.
    Program* program = &p;
    SensorScript* sensor = &script;
    // Builds the two steps for one object: set the measured value and tick its box, then type the
    // size and accept once the readout shows that value.
    auto accept = [program, sensor](QCheckBox* step, platform::WordField* size, QPushButton* button,
                                    platform::NumericReadout* readout, Pair pair) {
        return std::vector<Step>{
            {Always,
             [sensor, step, pair] {
                 // Set before the tick. The next step then waits for the readout, so a reply still
                 // made with the previous object's value cannot be accepted.
                 sensor->mvalue = pair.mvalue;
                 Click(step);
             }},
            {[readout, pair] { return readout->value() == pair.mvalue; },
             [program, size, button, pair] {
                 EXPECT_EQ(program->measurement.Mvalue, pair.mvalue);
                 // The size goes in before the click because accepting takes it from the field.
                 Enter(size, QString::number(pair.size));
                 Click(button);
             }},
        };
    };
    auto steps = accept(u.CheckStep1, u.NUMObject1, u.ButtonAcceptObject1, u.NUMObject1Readout, first);
    Append(steps, accept(u.CheckStep2, u.NUMObject2, u.ButtonAcceptObject2, u.NUMObject2Readout, second));
    return steps;
}

// Picks the calibration requests out of the sensor's log, in the order they arrived. A request
// left unanswered is in the log too, and ClearRequests sets where the log begins.
std::vector<Frame> CalibrationRequests(SimulatedSensor& sensor)
{
    std::vector<Frame> frames;
    for (const Frame& f : sensor.requests())
        if (FrameCommand(f) == cmd::Calibration)
            frames.push_back(f);
    return frames;
}

// The six step controls, enabled as a string: CheckStep1, CheckStep2,
// ButtonAcceptObject1, ButtonAcceptObject2, ButtonDoFit, ButtonSaveCalValues.
std::string EnabledSteps(Program& p)
{
    auto& u = p.pop();
    std::string enabled;
    // The element type is spelled out because the list mixes check boxes and push buttons. For
    // example, "000010" means that just ButtonDoFit is enabled, as after accepting both objects.
    for (QWidget* control : std::initializer_list<QWidget*>{u.CheckStep1, u.CheckStep2, u.ButtonAcceptObject1,
                                                            u.ButtonAcceptObject2, u.ButtonDoFit,
                                                            u.ButtonSaveCalValues})
        enabled += control->isEnabled() ? '1' : '0';
    return enabled;
}

// Gives "10" when just CheckStep1 is ticked, "01" when just CheckStep2 is.
std::string Ticked(Program& p)
{
    // The braces make a string of these two characters; with parentheses they would be taken as a
    // count and a fill character.
    return std::string{p.pop().CheckStep1->isChecked() ? '1' : '0', p.pop().CheckStep2->isChecked() ? '1' : '0'};
}

// One calibration from the two objects to the stored words. For "doubling", the slope is (400 -
// 200) / (200 - 100) = 2 and the offset 200 - 2 * 100 = 0.
struct WorkflowCase {
    const char* name;
    std::uint16_t ccdtype;
    Pair first;
    Pair second;
    double slopeval;
    double interval;
    // The slope times 1024, or times 512 for type 104: a slope of 2 gives 2048 or 1024.
    std::uint16_t slopeWord;
    // The offset plus 30000, cut to a whole number, so that negative offsets fit an unsigned word.
    std::uint16_t intersectWord;
    // What the panel shows after the store is worked back from the two words and so can differ
    // from the exact fit.
    float shownSlope;
    float shownOffset;
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const WorkflowCase& c, std::ostream* os) { *os << c.name; }

class CalibrationWorkflow : public Calibration, public ::testing::WithParamInterface<WorkflowCase> {};

// Start (which starts run mode), accept, fit, store and end, all inside run
// mode; afterwards the sensor measures on the new line.
TEST_P(CalibrationWorkflow, StoresTheFittedLineAndTheSensorMeasuresOnIt)
{
    const auto& c = GetParam();
    SimulatedSensor sensor(SensorType(c.ccdtype));
    Start({sensor.device()});
    auto script = Script(sensor);
    auto& u = p().pop();
    // Pressed first so that the checks at the end can see the workflow release this button and
    // hide the popup.
    Click(p().main().TOGGBTN_ParaII);
    // Drops the requests of the start-up, so that the log begins with the calibration start
    // checked below.
    sensor.server().ClearRequests();

    // Filled in by the steps and read after the live loop, so they have to live outside the
    // lambdas.
    std::size_t requestsAtStore = 0;
    std::uint16_t mvalueAfter = 0;
    std::int32_t umAfter = 0;
    auto steps = AcceptBoth(p(), *script, c.first, c.second);
    Append(steps, {{Always,
                    [&] {
                        // The fit itself needs no reply from the sensor, so its result can be
                        // checked right after the click. The store has to wait for the line.
                        Click(u.ButtonDoFit);
                        EXPECT_DOUBLE_EQ(u.NUMFitSlope->value(), c.slopeval);
                        EXPECT_NEAR(u.NUMFitOffset->value(), c.interval, 1e-9);
                        Click(u.ButtonSaveCalValues);
                    }},
                   // The store goes out between two measurements: its reply may come a reply later.
                   {[&] { return p().main().TEXTStatus->text() == "New Calibration values in activated in RAM!"; },
                    [&] {
                        EXPECT_EQ(u.NUMCalSlope->floatValue(), c.shownSlope);
                        EXPECT_EQ(u.NUMCalOffset->floatValue(), c.shownOffset);
                        script->mvalue = 0;  // the sensor's own measurements from here on
                        // Counting three further requests makes the next step work on a reply made
                        // after the script let go of the value. The simulator's own value is not
                        // known here, so it cannot be waited for directly.
                        requestsAtStore = sensor.requests().size();
                    }},
                   {[&] { return sensor.requests().size() >= requestsAtStore + 3; },
                    [&] {
                        // Copied together between two measurements, so both belong to the same
                        // reply. Run mode may take further replies before it ends.
                        mvalueAfter = p().measurement.Mvalue;
                        umAfter = p().measurement.umValue;
                        Click(u.DiscardCalibration);
                    }}});
    // Must come before the click below, which does not return while run mode goes on.
    RunInLiveLoop(p(), std::move(steps));
    Click(u.ActivateCalibration);  // returns when the end has stopped run mode

    const auto frames = CalibrationRequests(sensor);
    // An ASSERT, since the lines below index all three frames: start, store and end.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(ReadWord(frames[0], 4), calibration::Start);
    EXPECT_EQ(ReadWord(frames[1], 4), calibration::Store);
    // In the store request the slope word is at byte 6 and the intersect word at byte 8, behind
    // the sub-function.
    EXPECT_EQ(ReadWord(frames[1], 6), c.slopeWord);
    EXPECT_EQ(ReadWord(frames[1], 8), c.intersectWord);
    EXPECT_EQ(ReadWord(frames[2], 4), calibration::End);
    const auto commands = sensor.commands();
    EXPECT_EQ(commands.front(), cmd::Calibration);
    EXPECT_EQ(commands.back(), cmd::Calibration) << "the end stops run mode";
    EXPECT_GT(std::count(commands.begin(), commands.end(), cmd::Measurement), 4) << "the steps ran inside run mode";

    // The slope is word 12 of the sensor's parameter packet and the intersect word 13.
    EXPECT_EQ(sensor.ram()[12], c.slopeWord);
    EXPECT_EQ(sensor.ram()[13], c.intersectWord);
    EXPECT_EQ(p().params.slope, c.slopeWord);
    EXPECT_EQ(p().params.intersect, c.intersectWord);
    EXPECT_EQ(u.NUMCalSlope->floatValue(), c.shownSlope);
    EXPECT_EQ(u.NUMCalOffset->floatValue(), c.shownOffset);
    EXPECT_GT(mvalueAfter, 0);
    // The tolerance covers what the words lose. In the row with the start values the offset drops
    // by about 0.75 and the slope by about 0.00025 per unit of Mvalue, and umValue is a whole
    // number besides.
    EXPECT_NEAR(umAfter, c.slopeval * mvalueAfter + c.interval, 2.0) << "Mvalue " << mvalueAfter;
    EXPECT_EQ(p().main().NUMUmValueReadout->value(), p().measurement.umValue) << "the readout shows the last reply taken";

    EXPECT_EQ(p().main().TEXTStatus->text(), "Calibration stopped successfully!");
    EXPECT_EQ(p().stop_flag, 1);
    EXPECT_FALSE(p().popup->isVisible());
    EXPECT_FALSE(p().main().TOGGBTN_ParaII->isChecked());
    EXPECT_EQ(EnabledSteps(p()), "000000");
    EXPECT_EQ(p().calibration.calstep, 0);
}

// The slope through (241, 7960) and (662, 21960): 14000 / 421, about 33.254.
constexpr double kStartSlope = 14000.0 / 421.0;

// In the last row the slope word is 33.254 * 1024 = 34052.26, cut to 34052. The offset is 7960 -
// 241 * 33.254, about -54.25; adding 30000 gives 29945.75, cut to 29945, which reads back as -55.
// The lambda names each test after its row, so row names may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationWorkflow,
    ::testing::Values(
        WorkflowCase{"doubling", 1, {100, 200}, {200, 400}, 2.0, 0.0, 2048, 30000, 2.0f, 0.0f},
        WorkflowCase{"doubling_type_104", 104, {100, 200}, {200, 400}, 2.0, 0.0, 1024, 30000, 2.0f, 0.0f},
        WorkflowCase{"start_values_offset_truncated", 1, {241, 7960}, {662, 21960}, kStartSlope,
                     7960.0 - 241.0 * kStartSlope, 34052, 29945, 34052.0f / 1024.0f, -55.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A new user's first calibration on the built-in simulator: run mode, the
// sizes the panel starts with, each object accepted while the simulator
// shows it. It fits and stores without a size typed.
TEST_F(Calibration, TheDefaultWorkflowOnTheBuiltInSimulatorFitsAndStores)
{
    SimulatedSensor sensor(BuiltInSensorConfig(), SensorLikeLine());
    Start({sensor.device()});
    auto& u = p().pop();
    Click(p().main().TOGGBTN_ParaII);
    // Makes a ready condition that holds once the given readout shows the object's value.
    // Comparing doubles exactly works because the values are whole numbers.
    const auto shows = [](platform::NumericReadout* readout, double mvalue) {
        return [readout, mvalue] { return readout->value() == mvalue; };
    };
    RunInLiveLoop(p(),
                  {{Always, [&] { Click(u.CheckStep1); }},
                   {shows(u.NUMObject1Readout, 241), [&] { Click(u.ButtonAcceptObject1); }},
                   {Always, [&] { Click(u.CheckStep2); }},
                   {shows(u.NUMObject2Readout, 662), [&] { Click(u.ButtonAcceptObject2); }},
                   {Always,
                    [&] {
                        Click(u.ButtonDoFit);
                        // A refused fit puts its reason on the status line, so a failure here
                        // prints that text.
                        EXPECT_TRUE(u.ButtonSaveCalValues->isEnabled()) << p().main().TEXTStatus->text().toStdString();
                        Click(u.ButtonSaveCalValues);
                    }},
                   {Always, [&] { Click(u.DiscardCalibration); }}},
                  60.0);  // the second object comes 8 s into the calibration
    Click(u.ActivateCalibration);

    EXPECT_EQ(p().calibration.umeter, (std::array<double, 2>{7960, 21960})) << "the start sizes";
    // The same two words as in the table row with the start values, since the same two points are
    // fitted.
    EXPECT_EQ(sensor.ram()[12], 34052);
    EXPECT_EQ(sensor.ram()[13], 29945);
    EXPECT_EQ(u.NUMCalOffset->floatValue(), -55.0f);
    EXPECT_EQ(p().main().TEXTStatus->text(), "Calibration stopped successfully!");
    EXPECT_EQ(sensor.server().Overlaps(), 0);
}

// One action and the state of the controls expected after it. The rows form a sequence: each
// starts from the state the row before it left.
struct StateRow {
    const char* action;
    std::function<void(Program&, SensorScript&)> act;
    // The action waits until a measurement with this Mvalue has come in, so that an accept records
    // the intended value.
    std::uint16_t readyAtMvalue;  // 0: at once
    const char* enabled;          // as EnabledSteps
    const char* ticked;           // CheckStep1, CheckStep2
    int flagstep1;
    int flagstep2;
    const char* doneText = nullptr;  // an action on the line is done once the status line shows it
};

TEST_F(Calibration, ControlsFollowTheStateTable)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto script = Script(sensor);
    auto& u = p().pop();
    // The sizes are set directly, because the accept rows do nothing but click.
    u.NUMObject1->setWord(200);
    u.NUMObject2->setWord(400);
    script->mvalue = 100;
    // Takes a pointer to a member of the panel, so the same helper serves check boxes and push
    // buttons.
    auto click = [](auto control) {
        return [control](Program& program, SensorScript&) { Click(program.pop().*control); };
    };
    // The two ticks exclude each other: ticking step 2 clears step 1 and moves the enabled accept
    // button with it. Accepting dims that object's controls and sets its flag, the second accept
    // enables the fit, the fit enables the store, and the store dims all six and clears both
    // flags.
    const std::vector<StateRow> rows{
        {"started", [](Program&, SensorScript&) {}, 0, "110000", "00", 0, 0},
        {"tick step 1", click(&Ui::PopupPanel::CheckStep1), 0, "111000", "10", 0, 0},
        {"tick step 2", click(&Ui::PopupPanel::CheckStep2), 0, "110100", "01", 0, 0},
        {"untick step 2", click(&Ui::PopupPanel::CheckStep2), 0, "110000", "00", 0, 0},
        {"click the dimmed accept 1", click(&Ui::PopupPanel::ButtonAcceptObject1), 0, "110000", "00", 0, 0},
        {"tick step 1 again", click(&Ui::PopupPanel::CheckStep1), 0, "111000", "10", 0, 0},
        {"accept object 1", click(&Ui::PopupPanel::ButtonAcceptObject1), 100, "010000", "00", 1, 0},
        {"tick step 2 at a new value",
         [](Program& program, SensorScript& s) {
             // Changed before the tick, so that object 2 is accepted at 200 and not at object 1's
             // 100.
             s.mvalue = 200;
             Click(program.pop().CheckStep2);
         },
         0, "010100", "01", 1, 0},
        {"accept object 2", click(&Ui::PopupPanel::ButtonAcceptObject2), 200, "000010", "00", 1, 1},
        {"fit", click(&Ui::PopupPanel::ButtonDoFit), 0, "000001", "00", 1, 1},
        {"store", click(&Ui::PopupPanel::ButtonSaveCalValues), 0, "000000", "00", 0, 0,
         "New Calibration values in activated in RAM!"},
    };
    std::vector<Step> steps;
    for (const StateRow& row : rows) {
        // Each row becomes two steps, the action and then the check. The check thus runs on a
        // later tick, when an action that had to wait for the line has been carried out.
        steps.push_back({[&, row] { return row.readyAtMvalue == 0 || p().measurement.Mvalue == row.readyAtMvalue; },
                         [&, row] { row.act(p(), *script); }});
        // Rows without a text are checked at the next chance; the store row waits for its message,
        // since its reply may come later.
        const auto done = [&, row] { return !row.doneText || p().main().TEXTStatus->text() == row.doneText; };
        steps.push_back({done, [&, row] {
                             // All rows share these expectations, so the trace is what tells which
                             // row failed.
                             SCOPED_TRACE(row.action);
                             EXPECT_EQ(EnabledSteps(p()), row.enabled);
                             EXPECT_EQ(Ticked(p()), row.ticked);
                             EXPECT_EQ(p().calibration.flagstep1, row.flagstep1);
                             EXPECT_EQ(p().calibration.flagstep2, row.flagstep2);
                         }});
    }
    steps.push_back({Always, [&] { Click(u.DiscardCalibration); }});
    RunInLiveLoop(p(), std::move(steps));
    Click(u.ActivateCalibration);

    // The store cleared the two flags, but the accepted values themselves stay.
    EXPECT_EQ(p().calibration.pixel, (std::array<double, 2>{100, 200}));
    EXPECT_EQ(p().calibration.umeter, (std::array<double, 2>{200, 400}));
    EXPECT_EQ(EnabledSteps(p()), "000000");
    EXPECT_TRUE(u.ActivateCalibration->isEnabled());
    EXPECT_TRUE(u.DiscardCalibration->isEnabled());
}

// RINGEvalMode shows mode 2 while calibrating; eMode takes it only with a
// SEND, and the store and the end give it back.
TEST_F(Calibration, EvaluationModeIsTwoWhileCalibratingAndComesBack)
{
    SimulatedSensor sensor;
    Packet ram = sensor.ram();
    // Changed before Start, so that the program reads mode 1 at start-up and a return to 1 can be
    // told from the calibration's 2.
    ram[5] = 1;  // eMode
    sensor.setRam(ram);
    Start({sensor.device()});
    auto script = Script(sensor);
    auto& ring = p().main().RINGEvalMode;
    auto& u = p().pop();
    ASSERT_EQ(platform::GetRingValue(ring), 1);

    std::vector<Step> steps{{Always,
                             [&] {
                                 EXPECT_EQ(platform::GetRingValue(ring), 2);
                                 EXPECT_EQ(p().params.eMode, 1) << "only the ring";
                                 Click(p().main().BTNSend);
                             }},
                            {Always, [&] { EXPECT_EQ(p().params.eMode, 2); }}};
    Append(steps, AcceptBoth(p(), *script, {100, 200}, {200, 400}));
    steps.push_back({Always, [&] {
                         Click(u.ButtonDoFit);
                         Click(u.ButtonSaveCalValues);
                     }});
    steps.push_back({Always, [&] {
                         EXPECT_EQ(p().params.eMode, 1);
                         EXPECT_EQ(platform::GetRingValue(ring), 2) << "the store sets the ring to 2 again";
                         Click(u.DiscardCalibration);
                     }});
    RunInLiveLoop(p(), std::move(steps));
    Click(u.ActivateCalibration);

    EXPECT_EQ(p().params.eMode, 1);
    EXPECT_EQ(platform::GetRingValue(ring), 1);
}

TEST_F(Calibration, StartWithoutReplyEnablesNothingAndStartsNoRunMode)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto script = Script(sensor);
    // Set after Start, so that just the calibration's own start goes unanswered.
    script->silentCalibration = calibration::Start;
    const int modeBefore = platform::GetRingValue(p().main().RINGEvalMode);
    sensor.server().ClearRequests();

    // Needs no RunInLiveLoop: without a reply no run mode begins, and the click returns after the
    // time-out.
    Click(p().pop().ActivateCalibration);

    // The log holds this one request, so the start was neither repeated nor followed by a
    // measurement.
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::Calibration}));
    EXPECT_EQ(p().main().TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_EQ(EnabledSteps(p()), "000000");
    EXPECT_EQ(platform::GetRingValue(p().main().RINGEvalMode), modeBefore);
    EXPECT_EQ(p().stop_flag, 1);
}

// A store without reply dims only the store and run mode goes on; starting
// again keeps both accepted objects, so one more accept offers the fit at once.
TEST_F(Calibration, FailedStoreKeepsTheObjectsForTheNextStart)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto script = Script(sensor);
    auto& u = p().pop();
    const auto shown = RecordStatus(p());
    auto steps = AcceptBoth(p(), *script, {100, 200}, {200, 400});
    std::size_t requestsAtStore = 0;
    steps.push_back({Always, [&] {
                         // Silenced just before the store, as the start of the calibration had to
                         // be answered for the steps to run at all.
                         script->silentCalibration = calibration::Store;
                         Click(u.ButtonDoFit);
                         Click(u.ButtonSaveCalValues);
                     }});
    steps.push_back({Always, [&] {
                         EXPECT_EQ(EnabledSteps(p()), "000000");
                         EXPECT_EQ(shown->back(), "Timeout-RS-232...");
                         requestsAtStore = sensor.requests().size();
                     }});
    steps.push_back({[&] { return sensor.requests().size() >= requestsAtStore + 3; },
                     [&] {
                         EXPECT_EQ(p().stop_flag, 0) << "run mode goes on after the store's time-out";
                         // Stops run mode without DiscardCalibration. Ending the workflow that way
                         // would clear the flags of the accepted objects, which the second half
                         // needs.
                         QTest::mousePress(p().main().BTNStop, Qt::LeftButton);
                     }});
    RunInLiveLoop(p(), std::move(steps));
    Click(u.ActivateCalibration);

    EXPECT_EQ(shown->back(), "Timeout-RS-232...") << "run mode adds no time-out of its own";
    EXPECT_EQ(p().params.slope, 2048) << "the new words are taken at once";
    EXPECT_EQ(p().calibration.flagstep1, 1);
    EXPECT_EQ(p().calibration.flagstep2, 1);

    // Calibration requests are answered again. The value of 150 differs from the first run's 100,
    // so the checks can tell a newly accepted object 1 from the old one.
    script->silentCalibration = -1;
    script->mvalue = 150;
    RunInLiveLoop(p(), {{Always, [&] { Click(u.CheckStep1); }},
                        {[&] { return p().measurement.Mvalue == 150; },
                         [&] {
                             Click(u.ButtonAcceptObject1);
                             // Step 2 stays available and the fit is already offered, because
                             // object 2 still counts as accepted from the first run.
                             EXPECT_EQ(EnabledSteps(p()), "010010");
                             Click(u.DiscardCalibration);
                         }}});
    Click(u.ActivateCalibration);
    // 150 comes from this run, 200 from the one whose store failed.
    EXPECT_EQ(p().calibration.pixel, (std::array<double, 2>{150, 200}));
}

TEST_F(Calibration, EndWithoutReplyStillClosesTheWorkflow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto script = Script(sensor);
    auto& u = p().pop();
    Click(p().main().TOGGBTN_ParaII);
    const std::uint16_t modeBefore = p().params.eMode;
    script->mvalue = 100;
    RunInLiveLoop(p(), {{Always, [&] { Click(u.CheckStep1); }},
                        {[&] { return p().measurement.Mvalue == 100; },
                         [&] {
                             // Leaves the workflow half done, with object 1 accepted and step 2
                             // ticked, so that the checks below see the end clear both a flag and
                             // a tick.
                             Click(u.ButtonAcceptObject1);
                             Click(u.CheckStep2);
                             script->silentCalibration = calibration::End;
                             Click(u.DiscardCalibration);
                         }}});
    Click(u.ActivateCalibration);

    EXPECT_EQ(p().main().TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_EQ(EnabledSteps(p()), "000000");
    EXPECT_EQ(Ticked(p()), "00");
    EXPECT_EQ(p().calibration.flagstep1, 0);
    EXPECT_FALSE(p().popup->isVisible());
    EXPECT_FALSE(p().main().TOGGBTN_ParaII->isChecked());
    EXPECT_EQ(platform::GetRingValue(p().main().RINGEvalMode), 2) << "the mode the start showed stays";
    EXPECT_EQ(p().params.eMode, modeBefore);
    EXPECT_EQ(p().stop_flag, 1);
}

// Two points given straight to the fit, and either the refusal expected or the words stored.
struct FitCase {
    const char* name;
    std::uint16_t ccdtype;
    std::array<double, 2> pixel;
    std::array<double, 2> umeter;
    const char* refusal;  // nullptr: the fit is taken and stored with these words
    std::uint16_t slopeWord;
    std::uint16_t intersectWord;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class CalibrationFit : public Calibration, public ::testing::WithParamInterface<FitCase> {};

// A fit the sensor's words cannot carry, or that would read back otherwise,
// is refused: an older fit is cleared, the store dimmed, and nothing is sent.
TEST_P(CalibrationFit, IsTakenOrRefused)
{
    const auto& c = GetParam();
    SimulatedSensor sensor(SensorType(c.ccdtype));
    Start({sensor.device()});
    auto& u = p().pop();
    // Bypasses the accept steps, so that points no measurement would easily give can be tried.
    p().calibration.pixel = c.pixel;
    p().calibration.umeter = c.umeter;
    u.ButtonDoFit->setEnabled(true);  // as after accepting both objects
    u.NUMFitSlope->setValue(2.0);     // an older fit still on show and ready to store
    u.NUMFitOffset->setValue(0.0);
    u.ButtonSaveCalValues->setEnabled(true);
    sensor.server().ClearRequests();

    Click(u.ButtonDoFit);
    // The fit button dims after a click whether the fit was taken or refused.
    EXPECT_FALSE(u.ButtonDoFit->isEnabled());
    EXPECT_EQ(u.ButtonSaveCalValues->isEnabled(), c.refusal == nullptr);
    Click(u.ButtonSaveCalValues);  // does nothing while dimmed

    if (c.refusal) {
        EXPECT_EQ(p().main().TEXTStatus->text(), c.refusal);
        EXPECT_TRUE(sensor.commands().empty());
        EXPECT_TRUE(u.NUMFitSlope->text().isEmpty()) << "a refused fit shows no fit";
        EXPECT_TRUE(u.NUMFitOffset->text().isEmpty());
        // A refused case is finished here: there is no store request to look at.
        return;
    }
    // No live loop is running, so the store has gone out by the time its click returns.
    const auto frames = CalibrationRequests(sensor);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(ReadWord(frames[0], 6), c.slopeWord);
    EXPECT_EQ(ReadWord(frames[0], 8), c.intersectWord);
}

constexpr const char* kSameValue = "Fit refused: both objects have the same measured value!";
constexpr const char* kOutOfRange = "Fit refused: slope or offset out of the sensor's range!";

// With type 1, slope 100 needs 102400, which no 16-bit word holds; type 104 needs 51200, while
// slope 140 needs 71680 even there. An intercept of -80000 stays negative after adding 30000, and
// 39900 gives 69900. The highest values kept are 65534 for the slope word and 60000 for the
// intersect word, both below what 16 bits could hold, because higher ones would not read back as
// written.
INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationFit,
    ::testing::Values(FitCase{"same_measured_value", 1, {300, 300}, {200, 400}, kSameValue, 0, 0},
                      FitCase{"slope_100_too_steep", 1, {100, 200}, {10000, 20000}, kOutOfRange, 0, 0},
                      FitCase{"slope_100_fits_type_104", 104, {100, 200}, {10000, 20000}, nullptr, 51200, 30000},
                      FitCase{"slope_140_too_steep_for_type_104", 104, {100, 200}, {7960, 21960}, kOutOfRange, 0, 0},
                      FitCase{"falling_line", 1, {100, 200}, {400, 200}, kOutOfRange, 0, 0},
                      FitCase{"intercept_too_low", 1, {4000, 5000}, {0, 20000}, kOutOfRange, 0, 0},
                      FitCase{"intercept_too_high", 1, {100, 200}, {40000, 40100}, kOutOfRange, 0, 0},
                      FitCase{"slope_highest_kept", 1, {0, 1024}, {0, 65534}, nullptr, 65534, 30000},
                      FitCase{"slope_word_65535_would_read_back_as_1", 1, {0, 1024}, {0, 65535}, kOutOfRange, 0, 0},
                      FitCase{"intercept_30000_highest_kept", 1, {0, 1000}, {30000, 31000}, nullptr, 1024, 60000},
                      FitCase{"intercept_30001_would_read_back_as_0", 1, {0, 1000}, {30001, 31001}, kOutOfRange, 0,
                              0}),
    [](const auto& info) { return std::string(info.param.name); });

// The words are those of the sensor on the port at the store: a slope that
// fitted type 104 does not fit another type's words.
TEST_F(Calibration, StoreRefusesAFitTheSensorNowOnThePortCannotHold)
{
    // Slope 100 is 51200 in the words of type 104 but would be 102400 in those of type 1, so the
    // fit passes and the store has to check again.
    SimulatedSensor sensor(SensorType(104));
    Start({sensor.device()});
    auto& u = p().pop();
    p().calibration.pixel = {100, 200};
    p().calibration.umeter = {10000, 20000};
    u.ButtonDoFit->setEnabled(true);
    Click(u.ButtonDoFit);
    ASSERT_TRUE(u.ButtonSaveCalValues->isEnabled());
    const std::uint16_t slopeBefore = p().params.slope;
    p().sensor.ccdtype = 1;  // as after picking another sensor's port
    sensor.server().ClearRequests();

    Click(u.ButtonSaveCalValues);

    EXPECT_EQ(p().main().TEXTStatus->text(), kOutOfRange);
    EXPECT_FALSE(u.ButtonSaveCalValues->isEnabled());
    EXPECT_TRUE(sensor.commands().empty());
    // The refusal comes before the words are taken over, so the program's own parameter set is
    // unchanged too.
    EXPECT_EQ(p().params.slope, slopeBefore);
}

// A text typed into each field and the words sent for what the fields then show, which can be less
// than what was typed.
struct FieldCase {
    const char* name;
    std::uint16_t ccdtype;
    const char* slope;   // typed into NUMCalSlope
    const char* offset;  // typed into NUMCalOffset
    std::uint16_t slopeWord;
    std::uint16_t intersectWord;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CalibrationFields : public Calibration, public ::testing::WithParamInterface<FieldCase> {};

// The slope and offset fields end where their words stop reading back as
// typed. A digit that would go beyond is refused as it is typed, so what
// the field shows is sent, never a wrapped word.
TEST_P(CalibrationFields, SendNoWordThatReadsBackOtherwise)
{
    const auto& c = GetParam();
    SimulatedSensor sensor(SensorType(c.ccdtype));
    Start({sensor.device()});
    auto& u = p().pop();
    Click(p().main().TOGGBTN_ParaII);
    Enter(u.NUMCalSlope, c.slope);
    Enter(u.NUMCalOffset, c.offset);
    // The scale of the slope word, worked out here from the type so that the field's upper limit
    // can be checked: 63.998 with 1024, 127.996 with 512.
    const int multiplier = c.ccdtype == 104 ? 512 : 1024;
    EXPECT_LE(u.NUMCalSlope->value(), 65534.0 / multiplier);
    EXPECT_EQ(SlopeWord(u.NUMCalSlope->floatValue(), multiplier), c.slopeWord) << "sent as shown";
    sensor.server().ClearRequests();
    Click(p().main().BTNSend);

    // An ASSERT, since reading back makes no sense until the send has reached the sensor.
    ASSERT_TRUE(ProcessEventsUntil([&] { return sensor.requests().size() == 1; }));
    // The sensor logs a request before it stores it.
    const auto stored = [&] { return sensor.ram()[12] == c.slopeWord && sensor.ram()[13] == c.intersectWord; };
    EXPECT_TRUE(ProcessEventsUntil(stored)) << sensor.ram()[12] << " " << sensor.ram()[13];
    // Fetches the words from the sensor again, so the checks below see what it stored and not what
    // the program kept from sending.
    Click(p().main().BTNGet);
    EXPECT_EQ(p().params.slope, c.slopeWord) << "read back as sent";
    EXPECT_EQ(p().params.intersect, c.intersectWord);
}

// Typing "64" leaves 6, because the 4 would make 64 * 1024 = 65536; the word is 6 * 1024 = 6144.
// "100" stops at 10, giving 10240, and "35000" at 3500, giving 33500. The lowest offset, -30000,
// gives word 0.
INSTANTIATE_TEST_SUITE_P(Table, CalibrationFields,
                         ::testing::Values(FieldCase{"in_range", 1, "2.5", "-12", 2560, 29988},
                                           FieldCase{"slope_highest", 1, "63.998046875", "0", 65534, 30000},
                                           FieldCase{"slope_64_refused_at_its_last_digit", 1, "64", "0", 6144, 30000},
                                           FieldCase{"slope_100_refused_at_its_last_digit", 1, "100", "0", 10240,
                                                     30000},
                                           FieldCase{"slope_100_fits_type_104", 104, "100", "0", 51200, 30000},
                                           FieldCase{"slope_highest_type_104", 104, "127.99609375", "0", 65534,
                                                     30000},
                                           FieldCase{"offset_highest", 1, "1", "30000", 1024, 60000},
                                           FieldCase{"offset_35000_refused_at_its_last_digit", 1, "1", "35000", 1024,
                                                     33500},
                                           FieldCase{"offset_lowest", 1, "1", "-30000", 1024, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnov::testing
