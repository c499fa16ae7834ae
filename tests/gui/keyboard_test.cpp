// SPDX-License-Identifier: GPL-3.0-or-later
// A day's work with keys alone: the program quits with Ctrl+Q from any of
// its windows, by the way out of PANEL's close box, and starts again with
// the calibration panel as it was left; the menus' keys work from the
// windows beside PANEL, and Escape closes each of them. Every key goes to
// the focused widget of an active window, as a user's keys do.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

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
    ASSERT_TRUE(ProcessEventsUntil([window] { return QApplication::activeWindow() == window; }))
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
        ASSERT_TRUE(ProcessEventsUntil([] { return Shows("POPUP"); }));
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

// The Messages, statistics and shortcut windows open by their keys from the
// calibration panel, and Escape closes each, the calibration panel last.
TEST_F(Keyboard, MenuKeysWorkFromTheCalibrationPanelAndEscapeClosesEachWindowBesidePanel)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QWidget* popup = p().popup.get();
    Press(p().panel.get(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(ProcessEventsUntil([popup] { return popup->isVisible(); }));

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
    };
    for (const Opened& opened : windows) {
        SCOPED_TRACE(opened.what);
        Press(popup, opened.key, opened.modifiers);
        QPointer<QWidget> window = opened.window();
        ASSERT_TRUE(window && window->isVisible()) << "the key did not open it from the calibration panel";
        Press(window, Qt::Key_Escape);
        EXPECT_TRUE(ProcessEventsUntil([&window] { return !window || !window->isVisible(); })) << "Escape left it open";
    }

    Press(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(p().main().TOGGBTN_ParaII->isChecked()) << "closed as by its close box";
}

}  // namespace
}  // namespace tarnov::testing
