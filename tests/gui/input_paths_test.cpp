// SPDX-License-Identifier: GPL-3.0-or-later
// Every way of working a control does what the control shows: the mouse, its
// shortcut, the keyboard on the focused control and a screen reader's action.
// Each row leaves a value typed but not entered where the action may read it,
// then checks the wire and the program's state against the panels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/frame.h"
#include "platform/ui/control_state.h"
#include "platform/ui/numeric_readout.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// Each value is one way to work a control. A row in kActions lists the values that apply to it and
// becomes one test for each, so a new value needs a case in both Name and Work.
enum class Path { Mouse, Shortcut, Keyboard, ScreenReader };

// The text ends up in the test's name, so it keeps to letters, digits and underscores, which is
// all that googletest accepts there.
const char* Name(Path path)
{
    switch (path) {
    case Path::Mouse: return "mouse";
    case Path::Shortcut: return "shortcut";
    case Path::Keyboard: return "keyboard";
    case Path::ScreenReader: return "screen_reader";
    }
    return "";
}

// Types text into a field as a user does, without Enter or Tab: the field
// keeps the focus and has not yet taken the text.
void TypeWithoutEntering(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus();
    // With the old value selected, the typed digits replace it; otherwise they would be inserted
    // beside the digits already there.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// False when the window has not become active within Qt's waiting time. Callers assert on it,
// because shortcuts and focus changes only work as they do for a user in an active window.
bool ActivateWindowOf(QWidget* control)
{
    QWidget* window = control->window();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A shortcut and a screen reader's press show the button down for a moment,
// and click once it comes back up. Whatever the click starts may still run.
void WaitForAnimatedClick(QAbstractButton* control)
{
    // The click may delete the button. The QPointer then turns null and ends the wait, where a
    // plain pointer would be read after its object is gone.
    QPointer<QAbstractButton> button(control);
    ProcessEventsUntil([button] { return !button || !button->isDown(); });
}

// Works control along path. The shortcut and the keys go to whatever has
// the focus in the control's window, as a user's keys do.
void Work(QAbstractButton* control, Path path)
{
    // A failed ASSERT here leaves only this function, so the calling test has to ask
    // HasFatalFailure before it goes on.
    ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    switch (path) {
    case Path::Mouse: Click(control); break;
    case Path::Shortcut: {
        ASSERT_TRUE(ActivateWindowOf(control));
        // Qt takes the mnemonic from the ampersand in the button's text: "R&un" gives Alt+U. A
        // text without one gives an empty sequence, which is why such controls are listed with
        // kNoShortcut.
        const QKeySequence mnemonic = QKeySequence::mnemonic(control->text());
        ASSERT_FALSE(mnemonic.isEmpty()) << control->objectName().toStdString();
        // After TypeWithoutEntering this is the field typed into, so the shortcut arrives while
        // the text is still pending there.
        QWidget* focus = control->window()->focusWidget();
        QTest::keySequence(focus ? focus : control->window(), mnemonic);
        WaitForAnimatedClick(control);
        break;
    }
    case Path::Keyboard:
        // Unlike the shortcut, this takes the focus out of the field typed into, as Tab would, so
        // the field takes its text before the key is pressed.
        control->setFocus();
        // A check box or radio button answers Space, not Return. The key clicks at once, without
        // the animation, so no wait follows.
        QTest::keyClick(control, control->isCheckable() ? Qt::Key_Space : Qt::Key_Return);
        break;
    case Path::ScreenReader: {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        // Qt offers toggle for a checkable button and press for any other. The name is looked up
        // first because doAction returns nothing, and an action that is not offered would go by
        // unnoticed.
        const QString action = control->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(actions->actionNames().contains(action)) << action.toStdString();
        actions->doAction(action);
        WaitForAnimatedClick(control);
        break;
    }
    }
}

// The segment of a two-state switch that shows text.
QToolButton* Segment(platform::BinarySwitch* binary, const QString& text)
{
    // The segments are told apart by their text alone, so the text must match exactly. The rows
    // pass the switch's own onText or offText and use the result without a null check.
    for (QToolButton* segment : binary->findChildren<QToolButton*>())
        if (segment->text() == text)
            return segment;
    return nullptr;
}

// In the order RAM, EEPROM, file. Comparing the whole list, as in {false, true, false} for EEPROM,
// also proves that the other two are not checked.
std::vector<bool> Targets(Program& p)
{
    auto& m = p.main();
    return {m.RBTRam->isChecked(), m.RBTEeprom->isChecked(), m.RBTFile->isChecked()};
}

// Action's functions take the fixture by reference while the fixture's parameter holds an Action,
// so one of the two has to be declared ahead.
class InputPaths;

// One row of the table. The test calls prepare, clears the recorded requests, works the control
// and then calls check, so check sees only what the action itself sent.
struct Action {
    // Part of the test's name, so letters, digits and underscores only, and unique in the table. A
    // name starting with "step" or "accept" also makes the test open POPUP first.
    const char* name;
    std::vector<Path> paths;  // the ways this control can be worked
    std::function<void(InputPaths&)> prepare;
    // A function and not a pointer, because the table is built before any program has been started
    // and has widgets to point to.
    std::function<QAbstractButton*(Program&)> control;
    std::function<void(InputPaths&)> check;  // once the action is done
};

class InputPaths : public ProgramTest, public ::testing::WithParamInterface<std::tuple<Action, Path>> {
public:
    // Public, like p below, so that the functions in the table, which are not members, can reach
    // them.
    SimulatedSensor sensor;
    QTemporaryDir folder;

    using ProgramTest::p;

    // The last request with this command once it has come, as frames stand
    // when the sensor has also stored what it carries.
    std::optional<Frame> LastRequest(std::uint16_t command)
    {
        std::optional<Frame> found;
        ProcessEventsUntil([&] {
            // The loop runs to its end without a break, so a later request with the same command
            // replaces an earlier one.
            for (const Frame& f : sensor.requests())
                if (FrameCommand(f) == command)
                    found = f;
            return found.has_value();
        });
        // Empty when the wait ended without such a request; callers test it before reading the
        // frame.
        return found;
    }

    bool PanelShowsPower(std::uint16_t power) { return p().main().NUMPower->word() == power; }
};

std::vector<Path> kEveryPath()
{
    return {Path::Mouse, Path::Shortcut, Path::Keyboard, Path::ScreenReader};
}

// Controls without a letter of their own (segments, the accept buttons).
std::vector<Path> kNoShortcut()
{
    return {Path::Mouse, Path::Keyboard, Path::ScreenReader};
}

void ChooseEeprom(InputPaths& t) { Click(t.p().main().RBTEeprom); }

// SEND carries what Power shows, typed but not entered, and the sensor stores it.
std::function<void(InputPaths&)> SendCarries(std::uint16_t command, std::uint16_t power, bool eeprom)
{
    // Captures by copy, because the function is kept in the table long after this call and its
    // arguments are gone.
    return [=](InputPaths& t) {
        const std::optional<Frame> sent = t.LastRequest(command);
        ASSERT_TRUE(sent);
        // The words of a packet start at byte 4 of the frame, two bytes each: word i is at 4 + 2 *
        // i, and word 0 is the power.
        EXPECT_EQ(ReadWord(*sent, 4), power);
        EXPECT_TRUE(t.PanelShowsPower(power));
        EXPECT_EQ(t.p().params.power, power);
        EXPECT_TRUE(ProcessEventsUntil([&] { return (eeprom ? t.sensor.eeprom() : t.sensor.ram())[0] == power; }));
        EXPECT_EQ(t.p().main().TEXTStatus->text(), "Line Ok!");
    };
}

// GET shows what the sensor holds, whatever was typed.
std::function<void(InputPaths&)> GetShows(std::uint16_t command, std::uint16_t power)
{
    return [=](InputPaths& t) {
        ASSERT_TRUE(t.LastRequest(command));
        // The request is recorded before its answer has reached the panel, hence the wait. The
        // rows type 777 but store 321 or 322, so a typed value left standing fails here.
        EXPECT_TRUE(ProcessEventsUntil([&] { return t.PanelShowsPower(power); })) << t.p().main().NUMPower->word();
        EXPECT_EQ(t.p().params.power, power);
    };
}

void StoreInSensor(InputPaths& t, std::uint16_t power, bool eeprom)
{
    // Starts from the words already held, so that only word 0, the power, changes.
    Packet words = eeprom ? t.sensor.eeprom() : t.sensor.ram();
    words[0] = power;
    t.sensor.server().WithModel([&](sim::SensorModel& model) { eeprom ? model.setEeprom(words) : model.setRam(words); });
}

// Steps enabled as after a calibration start, step 1 ticked by the program.
void OfferStepOne(InputPaths& t)
{
    auto& u = t.p().pop();
    u.CheckStep1->setEnabled(true);
    u.CheckStep2->setEnabled(true);
    platform::SetCheckedQuietly(*u.CheckStep1, true);
    // Set by hand because the quiet tick stands in for the user's; the step_one row checks that a
    // real tick enables this button.
    u.ButtonAcceptObject1->setEnabled(true);
    // No run mode is on to supply a measured value, so one is put in place for the accept button
    // to store as pixel[0].
    t.p().measurement.Mvalue = 321;
}

const Action kActions[] = {
    {"send_ram", kEveryPath(), [](InputPaths& t) { TypeWithoutEntering(t.p().main().NUMPower, "777"); },
     [](Program& p) { return p.main().BTNSend; }, SendCarries(cmd::SendRam, 777, false)},
    {"send_eeprom", kEveryPath(),
     [](InputPaths& t) {
         // The target comes before the typing: a click afterwards would take the focus from the
         // field, and the text would no longer be pending.
         ChooseEeprom(t);
         TypeWithoutEntering(t.p().main().NUMPower, "778");
     },
     [](Program& p) { return p.main().BTNSend; }, SendCarries(cmd::SendEeprom, 778, true)},
    {"send_file", kEveryPath(),
     [](InputPaths& t) {
         Click(t.p().main().RBTFile);
         TypeWithoutEntering(t.p().main().NUMPower, "779");
         const QString path = t.folder.filePath("paths.dat");
         // Set up before SEND is worked, since the dialog opens only as a result of that click.
         // The path is copied because prepare has returned by then.
         WhenFileDialogOpens([path](QFileDialog& dialog) {
             dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
             // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
             // the file dialog's own accept still runs.
             static_cast<QDialog&>(dialog).accept();
         });
     },
     [](Program& p) { return p.main().BTNSend; },
     [](InputPaths& t) {
         QFile file(t.folder.filePath("paths.dat"));
         ASSERT_TRUE(ProcessEventsUntil([&] { return file.exists(); }));
         ASSERT_TRUE(file.open(QIODevice::ReadOnly));
         // The power is the first number in the file, right-aligned in five columns: 779 is
         // written with two spaces before it.
         EXPECT_EQ(file.readAll().left(5), "  779");
         EXPECT_TRUE(t.PanelShowsPower(779));
     }},
    {"get_ram", kEveryPath(),
     [](InputPaths& t) {
         StoreInSensor(t, 321, false);
         TypeWithoutEntering(t.p().main().NUMPower, "777");
     },
     [](Program& p) { return p.main().BTNGet; }, GetShows(cmd::GetRam, 321)},
    {"get_eeprom", kEveryPath(),
     [](InputPaths& t) {
         StoreInSensor(t, 322, true);
         ChooseEeprom(t);
         TypeWithoutEntering(t.p().main().NUMPower, "777");
     },
     [](Program& p) { return p.main().BTNGet; }, GetShows(cmd::GetEeprom, 322)},
    {"run", kEveryPath(),
     [](InputPaths& t) {
         TypeWithoutEntering(t.p().main().NEDITEdgeLeft, "123");
         Program* p = &t.p();
         // Set up beforehand because a click on Run returns only once run mode has ended. It waits
         // for a first measured value, so that at least one measurement has gone through before
         // the stop.
         WhenReady([p] { return p->stop_flag == 0 && p->measurement.Mvalue != 0; }, [p] { p->stop_flag = 1; });
     },
     [](Program& p) { return p.main().BTNRun; },
     [](InputPaths& t) {
         const std::optional<Frame> request = t.LastRequest(cmd::Measurement);
         ASSERT_TRUE(request);
         // After a shortcut or a screen reader's press, this check may begin while run mode is
         // still going.
         EXPECT_TRUE(ProcessEventsUntil([&] { return t.p().stop_flag == 1; }));
         auto& m = t.p().main();
         EXPECT_EQ(m.NEDITEdgeLeft->word(), 123) << "the edge taken as typed, not left pending";
         // The expected words are built from the program's variables, so a panel value that never
         // reached them, or a request sent before they were updated, shows as a difference.
         const Packet carried = CopyVarsToPP(t.p().params, t.p().sensor.softversion);
         for (std::size_t i = 0; i < carried.size(); ++i)
             EXPECT_EQ(ReadWord(*request, 4 + 2 * i), carried[i]) << "word " << i;
     }},
    {"teach", kEveryPath(), [](InputPaths& t) { TypeWithoutEntering(t.p().main().NUMTargetValue, "1234"); },
     [](Program& p) { return p.main().ButtonTeach; },
     [](InputPaths& t) {
         ASSERT_TRUE(t.LastRequest(cmd::Teach));
         // The program reads the RAM back after teaching, and the new target reaches the panel
         // through that answer, as word 8.
         ASSERT_TRUE(ProcessEventsUntil([&] { return t.sensor.commands().back() == cmd::GetRam; }));
         EXPECT_TRUE(ProcessEventsUntil([&] { return t.p().main().NUMTargetValue->word() == t.sensor.ram()[8]; }));
         EXPECT_EQ(t.p().params.tVal, t.sensor.ram()[8]) << "the taught target, shown and held";
     }},
    {"target_eeprom", kEveryPath(), [](InputPaths&) {}, [](Program& p) { return p.main().RBTEeprom; },
     [](InputPaths& t) {
         EXPECT_EQ(Targets(t.p()), (std::vector<bool>{false, true, false}));
         EXPECT_EQ(t.p().target, EEPROM);
         // Drops what came before, so that a request found below is the one this SEND made.
         t.sensor.server().ClearRequests();
         Click(t.p().main().BTNSend);
         EXPECT_TRUE(t.LastRequest(cmd::SendEeprom)) << "SEND writes where the panel points";
     }},
    {"target_file_then_ram", kEveryPath(), [](InputPaths& t) { Click(t.p().main().RBTFile); },
     [](Program& p) { return p.main().RBTRam; },
     [](InputPaths& t) {
         EXPECT_EQ(Targets(t.p()), (std::vector<bool>{true, false, false}));
         EXPECT_EQ(t.p().target, RAM);
     }},
    {"target_kept_when_chosen_again", kEveryPath(), [](InputPaths&) {},
     [](Program& p) { return p.main().RBTRam; },
     [](InputPaths& t) {
         // RAM is already the target when the program starts, as the send_ram row relies on.
         // Working its button again must neither untick it nor move the target.
         EXPECT_EQ(Targets(t.p()), (std::vector<bool>{true, false, false}));
         EXPECT_EQ(t.p().target, RAM);
     }},
    {"operating_mode", kNoShortcut(), [](InputPaths&) {},
     [](Program& p) { return Segment(p.main().SWITCHOpMode, p.main().SWITCHOpMode->offText()); },
     [](InputPaths& t) {
         auto& m = t.p().main();
         EXPECT_EQ(m.SWITCHOpMode->value(), 0);
         EXPECT_FALSE(Segment(m.SWITCHOpMode, m.SWITCHOpMode->onText())->isChecked());
         t.sensor.server().ClearRequests();
         Click(m.BTNSend);
         const std::optional<Frame> sent = t.LastRequest(cmd::SendRam);
         ASSERT_TRUE(sent);
         // Word 10 of the packet, so bytes 24 and 25 of the frame.
         EXPECT_EQ(ReadWord(*sent, 4 + 2 * 10), 0) << "opMode as the switch shows";
     }},
    {"zoom", kNoShortcut(), [](InputPaths&) {},
     [](Program& p) { return Segment(p.main().SWITCHZoom, p.main().SWITCHZoom->onText()); },
     [](InputPaths& t) {
         auto& m = t.p().main();
         EXPECT_EQ(m.SWITCHZoom->value(), 1);
         EXPECT_FALSE(Segment(m.SWITCHZoom, m.SWITCHZoom->offText())->isChecked());
     }},
    {"freeze", kEveryPath(), [](InputPaths&) {}, [](Program& p) { return p.main().BTNFreeze; },
     [](InputPaths& t) {
         EXPECT_TRUE(t.p().main().BTNFreeze->isChecked());
         EXPECT_TRUE(t.p().graphFreeze.frozen);
     }},
    {"popup", kEveryPath(), [](InputPaths&) {}, [](Program& p) { return p.main().TOGGBTN_ParaII; },
     [](InputPaths& t) {
         EXPECT_TRUE(t.p().main().TOGGBTN_ParaII->isChecked());
         EXPECT_TRUE(t.p().popup->isVisible());
     }},
    {"step_one", kEveryPath(),
     [](InputPaths& t) {
         // No calibration has been started here, so the steps are enabled by hand; Work refuses a
         // disabled control.
         t.p().pop().CheckStep1->setEnabled(true);
         t.p().pop().CheckStep2->setEnabled(true);
     },
     [](Program& p) { return p.pop().CheckStep1; },
     [](InputPaths& t) {
         auto& u = t.p().pop();
         EXPECT_TRUE(u.CheckStep1->isChecked());
         EXPECT_TRUE(u.ButtonAcceptObject1->isEnabled());
         EXPECT_FALSE(u.ButtonAcceptObject2->isEnabled());
     }},
    {"accept_object_one", kNoShortcut(),
     [](InputPaths& t) {
         OfferStepOne(t);
         TypeWithoutEntering(t.p().pop().NUMObject1, "5000");
     },
     [](Program& p) { return p.pop().ButtonAcceptObject1; },
     [](InputPaths& t) {
         EXPECT_EQ(t.p().calibration.umeter[0], 5000) << "the size as typed";
         EXPECT_EQ(t.p().calibration.pixel[0], 321);
         EXPECT_EQ(t.p().calibration.flagstep1, 1);
     }},
};

void PrintTo(const std::tuple<Action, Path>& row, std::ostream* os)
{
    *os << std::get<0>(row).name << " by " << Name(std::get<1>(row));
}

TEST_P(InputPaths, DoWhatThePanelShows)
{
    const auto& [action, path] = GetParam();
    ASSERT_TRUE(folder.isValid());
    Start({sensor.device()});
    // Points the program's project folder at the temporary one, which is removed with the fixture.
    p().proj_dir = QDir(folder.path()).absolutePath().toStdString();
    // These rows work controls in POPUP, which has to be open before its window can become active.
    if (std::string(action.name).starts_with("step") || std::string(action.name).starts_with("accept"))
        Click(p().main().TOGGBTN_ParaII);
    // As on a desktop, the window worked in is the active one: there a click
    // or Tab moves the focus and leaving a field takes its text.
    ASSERT_TRUE(ActivateWindowOf(action.control(p())));
    action.prepare(*this);
    // Starting the program and preparing the row may have sent requests too; without this,
    // LastRequest could take one of them for the action's.
    sensor.server().ClearRequests();

    Work(action.control(p()), path);
    // Without this, check would run, and wait, for an action that never took place.
    if (HasFatalFailure())
        return;
    action.check(*this);
}

std::vector<std::tuple<Action, Path>> EveryWayOfEveryAction()
{
    std::vector<std::tuple<Action, Path>> rows;
    // A row with kEveryPath gives four tests, one with kNoShortcut three.
    for (const Action& action : kActions)
        for (Path path : action.paths)
            rows.emplace_back(action, path);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, InputPaths, ::testing::ValuesIn(EveryWayOfEveryAction()),
                         [](const auto& info) {
                             // Gives names such as send_ram_by_mouse, by which a single case can
                             // be picked with a test filter.
                             return std::string(std::get<0>(info.param).name) + "_by_" +
                                    Name(std::get<1>(info.param));
                         });

// The parameter is true for Escape pressed in POPUP and false for PANEL.
class EscapeKey : public ProgramTest, public ::testing::WithParamInterface<bool> {};

// Escape stops run mode from PANEL, whatever has the focus there; in POPUP
// it closes POPUP as its close box does, and run mode goes on, so that a
// calibration is not cut short.
TEST_P(EscapeKey, StopsRunModeFromThePanelAndClosesThePopup)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    const bool inPopup = GetParam();
    if (inPopup)
        Click(p().main().TOGGBTN_ParaII);
    QWidget* window = inPopup ? static_cast<QWidget*>(p().popup.get()) : p().panel.get();
    Program* program = &p();
    // Runs from inside run mode, while the click on Run further down has not yet returned.
    WhenReady([program] { return program->stop_flag == 0 && program->measurement.Mvalue != 0; },
              [window, program, inPopup] {
                  // A failure here leaves only this function; run mode then goes on until the
                  // timer below ends it.
                  ASSERT_TRUE(ActivateWindowOf(window));
                  QWidget* focus = window->focusWidget();
                  QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
                  if (!inPopup)
                      return;
                  EXPECT_FALSE(program->popup->isVisible());
                  EXPECT_FALSE(program->main().TOGGBTN_ParaII->isChecked());
                  EXPECT_EQ(program->stop_flag, 0) << "run mode goes on";
                  // Escape has closed POPUP but left run mode on, so the test must stop it itself
                  // for the click on Run to return.
                  Click(program->main().BTNStop);
              });
    bool stuck = false;
    // Keeps a failure from hanging the test: if run mode is still on after ten seconds, that is
    // noted and the flag is set so that the click on Run returns.
    QTimer::singleShot(10000, p().panel.get(), [program, &stuck] {
        stuck = program->stop_flag == 0;
        program->stop_flag = 1;
    });
    Click(p().main().BTNRun);  // returns once run mode has ended
    EXPECT_FALSE(stuck) << "run mode did not stop";
    EXPECT_TRUE(p().main().BTNRun->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Panels, EscapeKey, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "popup" : "panel"); });

}  // namespace
}  // namespace tarnov::testing
