// SPDX-License-Identifier: GPL-3.0-or-later
// A day's work with keys alone: the program quits with Ctrl+Q from any of
// its windows, by the way out of PANEL's close box, and starts again with
// the calibration panel as it was left; the menus' keys work from the
// windows beside PANEL, and Escape closes each of them; Tab passes the
// readouts by; the two calibration objects are accepted by key, each while
// the sensor shows it. Every key goes to the focused widget of an active
// window, as a user's keys do.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/builtin_simulator.h"
#include "app/message_window.h"
#include "app/remembered_state.h"
#include "platform/io/port_directory.h"
#include "program_fixture.h"
#include "statistics/statistics_window.h"

namespace tarnov::testing {
namespace {

// Presses keys in window as a user does: the window active, the keys to
// whatever has the focus there.
void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window->activateWindow();
    // The window itself: one beside PANEL counts as active while PANEL is.
    ASSERT_TRUE(ProcessEventsUntil([window] { return QApplication::activeWindow() == window; }, 10.0))
        << window->objectName().toStdString();
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key, modifiers);
}

// The program's top-level window of this name, while RunProgram runs.
QWidget* Window(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

bool Shows(const char* name)
{
    const QWidget* window = Window(name);
    return window != nullptr && window->isVisible();
}

// The whole program, from its start to the end of its event loop, on a
// simulated sensor; a run that does not end by itself in time is ended by
// closing PANEL.
class WholeRun : public ::testing::Test {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        ForgetRememberedState();
        platform::SetPortDirectory({});
    }

    // Runs the program; then, once it shows, the keys that are to end it.
    void Run(const std::function<void()>& keys)
    {
        QObject scope;  // the timers of this run go with it
        WhenReady([] { return Shows("PANEL"); }, keys, &scope);
        bool overdue = false;
        QTimer::singleShot(30000, &scope, [&overdue] {
            overdue = true;
            Window("PANEL")->close();
        });
        EXPECT_EQ(RunProgram(PortChoice{false, sensor.device()}), 0);
        EXPECT_FALSE(overdue) << "the keys did not end the program";
    }

    SimulatedSensor sensor;
};

TEST_F(WholeRun, CtrlQQuitsFromAnyWindowAndTheCalibrationPanelOpensAgainAsLeft)
{
    Run([] {
        Press(Window("PANEL"), Qt::Key_C, Qt::AltModifier);  // Calibration & hardware
        ASSERT_TRUE(ProcessEventsUntil([] { return Shows("POPUP"); }, 10.0));
        Press(Window("POPUP"), Qt::Key_Q, Qt::ControlModifier);
    });
    EXPECT_TRUE(ProgramSettings()->value("windows/popupOpen").toBool()) << "open as it was when the program ended";

    // Quitting during run mode ends it as closing PANEL does.
    bool popupOpen = false;
    Run([&popupOpen] {
        popupOpen = Shows("POPUP");
        auto* run = Window("PANEL")->findChild<QPushButton*>("BTNRun");
        Press(Window("PANEL"), Qt::Key_U, Qt::AltModifier);  // Run
        WhenReady([run] { return !run->isEnabled(); }, [] { Press(Window("PANEL"), Qt::Key_Q, Qt::ControlModifier); },
                  Window("PANEL"));
    });
    EXPECT_TRUE(popupOpen) << "the second start shows the calibration panel";
}

using Keyboard = ProgramTest;

// The windows of the menus open by their keys from the calibration panel,
// and Escape closes each, the calibration panel last.
TEST_F(Keyboard, MenuKeysWorkFromTheCalibrationPanelAndEscapeClosesEachWindowBesidePanel)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QWidget* popup = p().popup.get();
    Press(p().panel.get(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(ProcessEventsUntil([popup] { return popup->isVisible(); }, 10.0));

    struct Opened {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<QWidget*()> window;
    };
    const Opened windows[] = {
        {"Messages", Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, [this] { return MessagesOf(p()); }},
        {"quality statistics", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier,
         [this] { return FindStatisticsWindow(*p().panel); }},
        {"keyboard shortcuts", Qt::Key_F1, Qt::NoModifier,
         [this] { return p().panel->findChild<QDialog*>("DIALOGShortcuts"); }},
        {"compare parameter sets", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier,
         [this] { return p().panel->findChild<QDialog*>("compareDialog"); }},
        {"publish measurements", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier,
         [this] { return p().panel->findChild<QDialog*>("publishDialog"); }},
    };
    for (const Opened& opened : windows) {
        SCOPED_TRACE(opened.what);
        Press(popup, opened.key, opened.modifiers);
        QPointer<QWidget> window = opened.window();
        ASSERT_TRUE(window && window->isVisible()) << "the key did not open it from the calibration panel";
        Press(window, Qt::Key_Escape);
        EXPECT_TRUE(ProcessEventsUntil([&window] { return !window || !window->isVisible(); }, 10.0))
            << "Escape left it open";
    }

    Press(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(p().main().TOGGBTN_ParaII->isChecked()) << "closed as by its close box";
}

// Tab goes from control to control; the readouts, which only show, take no
// stop on the way, in any window.
TEST_F(Keyboard, TabPassesTheReadoutsBy)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    p().panel->findChild<QAction*>("actionQualityStatistics")->trigger();
    p().popup->show();
    for (QWidget* window : {static_cast<QWidget*>(p().panel.get()), static_cast<QWidget*>(p().popup.get()),
                            static_cast<QWidget*>(FindStatisticsWindow(*p().panel))}) {
        SCOPED_TRACE(window->objectName().toStdString());
        Press(window, Qt::Key_Tab);
        QWidget* first = window->focusWidget();
        ASSERT_NE(first, nullptr);
        int stops = 0;
        do {
            auto* field = qobject_cast<QLineEdit*>(window->focusWidget());
            EXPECT_FALSE(field != nullptr && field->isReadOnly()) << window->focusWidget()->objectName().toStdString();
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        } while (window->focusWidget() != first && ++stops < 200);
        EXPECT_LT(stops, 200) << "Tab came not round";
    }
}

struct KeyStep {
    std::function<bool()> ready;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Presses each step's keys in window once it is ready, in turn, from inside
// whatever loop runs.
void PressInTurn(QWidget* window, std::vector<KeyStep> steps)
{
    if (steps.empty())
        return;
    const KeyStep step = steps.front();
    steps.erase(steps.begin());
    WhenReady(step.ready, [window, step, steps] {
        Press(window, step.key, step.modifiers);
        PressInTurn(window, steps);
    }, window);
}

// On the simulated sensor each object shows for 8 s from the start of the
// calibration: Alt+1, then Ctrl+1 while object 1 shows, takes its value;
// Alt+2 and Ctrl+2 the same for object 2.
TEST_F(Keyboard, TheCalibrationObjectsAreAcceptedByKeyEachWhileItIsShown)
{
    SimulatedSensor sensor(BuiltInSensorConfig(), SensorLikeLine());
    Start({sensor.device()});
    p().calibration.pixel = {0, 0};  // what the accepts take, not the start values
    auto& u = p().pop();
    QWidget* popup = p().popup.get();
    Press(p().panel.get(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(ProcessEventsUntil([popup] { return popup->isVisible(); }, 10.0));
    const auto shows = [](QCheckBox* step, platform::NumericReadout* readout, double mvalue) {
        return [step, readout, mvalue] { return step->isChecked() && readout->value() == mvalue; };
    };
    for (auto [button, keys] : {std::pair{u.ButtonAcceptObject1, "Ctrl+1"}, {u.ButtonAcceptObject2, "Ctrl+2"}}) {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{keys})
            << "a screen reader names the key";
    }
    Program* program = &p();
    bool bothAccepted = false;
    PressInTurn(popup, {{[&u] { return u.CheckStep1->isEnabled(); }, Qt::Key_1, Qt::AltModifier},
                        {shows(u.CheckStep1, u.NUMObject1Readout, 241), Qt::Key_1, Qt::ControlModifier},
                        {[program] { return program->calibration.flagstep1 == 1; }, Qt::Key_2, Qt::AltModifier},
                        {shows(u.CheckStep2, u.NUMObject2Readout, 662), Qt::Key_2, Qt::ControlModifier},
                        {[program, &u, &bothAccepted] {
                             bothAccepted = program->calibration.flagstep2 == 1 && u.ButtonDoFit->isEnabled();
                             return program->calibration.flagstep2 == 1;
                         },
                         Qt::Key_E, Qt::AltModifier}});  // End calibration
    Press(popup, Qt::Key_S, Qt::AltModifier);            // Start calibration, and with it run mode
    ASSERT_TRUE(ProcessEventsUntil([program, popup] { return program->stop_flag == 1 && !popup->isVisible(); }, 40.0))
        << "the calibration did not end";
    EXPECT_TRUE(bothAccepted);
    EXPECT_EQ(p().calibration.pixel, (std::array<double, 2>{241, 662})) << "each object's own measured value";
    EXPECT_EQ(p().calibration.umeter, (std::array<double, 2>{7960, 21960}));
}

}  // namespace
}  // namespace tarnov::testing
