// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_wiring.h"

#include <QButtonGroup>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

#include "app/contexts.h"
#include "app/panel_callbacks.h"
#include "app/parameter_transfer.h"
#include "app/program.h"
#include "calibration/calibration.h"
#include "calibration/teach_reset.h"
#include "display/edge_editors.h"
#include "display/graph_freeze.h"
#include "display/run_mode.h"
#include "display/video_curve.h"
#include "display/video_mode.h"
#include "platform/ui/control_state.h"

namespace tarnov {
namespace {

using Callback = int (*)(Program&, ControlEvent);

// A feature's callback, on the context the program makes for it each time it runs.
template <auto Make, auto FeatureCallback>
int InContext(Program& p, ControlEvent event)
{
    auto context = Make(p);
    return FeatureCallback(context, event);
}

// Every action reads the panels as the user sees them: what is still being
// typed in either panel counts, however the action was started.
void Act(Program& p, Callback callback, ControlEvent event)
{
    platform::TakePendingEdit(*p.panel);
    platform::TakePendingEdit(*p.popup);
    callback(p, event);
}

// An action that talks to the sensor runs when the line is free, after the
// ones pressed before it: pressed during a live mode, between two of its
// measurements; pressed during another action's wait, after that action.
void ActOnLine(Program& p, Callback callback, ControlEvent event)
{
    platform::TakePendingEdit(*p.panel);
    platform::TakePendingEdit(*p.popup);
    p.link.line.Submit([&p, callback, event] { callback(p, event); });
}

// The user's click (mouse, keyboard, shortcut or screen reader) completes a button: commit.
void OnClicked(Program& p, QAbstractButton* button, Callback callback, ControlEvent event)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [&p, callback, event] { Act(p, callback, event); });
}

// As OnClicked, for an action on the line. It takes its place in the
// line's order when the button goes down: a key or a screen reader clicks a
// button 100 ms after pressing it, and a SEND pressed meanwhile comes after.
// A press let go outside the button gives its place up.
void OnClickedLine(Program& p, QAbstractButton* button, Callback callback)
{
    auto place = std::make_shared<std::optional<LineOwner::Ticket>>();
    QObject::connect(button, &QAbstractButton::pressed, button, [&p, place] { *place = p.link.line.Reserve(); });
    QObject::connect(button, &QAbstractButton::clicked, button, [&p, callback, place] {
        platform::TakePendingEdit(*p.panel);
        platform::TakePendingEdit(*p.popup);
        const auto action = [&p, callback] { callback(p, ControlEvent::Commit); };
        if (const auto ticket = std::exchange(*place, std::nullopt))
            p.link.line.Fill(*ticket, action);
        else
            p.link.line.Submit(action);
    });
    // A click follows its release at once; a place still held after that was let go.
    QObject::connect(button, &QAbstractButton::released, button, [&p, button, place] {
        QTimer::singleShot(0, button, [&p, place] {
            if (const auto ticket = std::exchange(*place, std::nullopt))
                p.link.line.GiveUp(*ticket);
        });
    });
}

// The mouse (or Space, a shortcut, a screen reader) pressing a button: left click.
void OnPressed(Program& p, QAbstractButton* button, Callback callback)
{
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [&p, callback] { Act(p, callback, ControlEvent::LeftClick); });
}

// As OnPressed, for an action on the line.
void OnPressedLine(Program& p, QAbstractButton* button, Callback callback)
{
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [&p, callback] { ActOnLine(p, callback, ControlEvent::LeftClick); });
}

// A checkable control changed state, by a click, a key or a screen reader's
// toggle, which emits no click. The program's own writes are quiet.
void OnToggled(Program& p, QAbstractButton* button, Callback callback, ControlEvent event)
{
    QObject::connect(button, &QAbstractButton::toggled, button, [&p, callback, event] { Act(p, callback, event); });
}

// The storage target: one exclusive group, so each way of choosing a target
// runs the callback of the newly chosen button once.
void OnTargetChosen(Program& p, QButtonGroup* group)
{
    QObject::connect(group, &QButtonGroup::idToggled, group, [&p](int id, bool checked) {
        if (!checked)
            return;
        Act(p, id == EEPROM ? CC_RBTEeprom : id == DATFILE ? CC_RBTFile : CC_RBTRam, ControlEvent::ValueChanged);
    });
}

// A completed entry in a numeric field (the program's own writes are silent).
void OnEntered(Program& p, QSpinBox* field, Callback callback, ControlEvent event)
{
    QObject::connect(field, &QSpinBox::valueChanged, field, [&p, callback, event] { callback(p, event); });
}

// The edges are corrected on every completed entry, also one that keeps the
// value (Enter on an unchanged field).
void OnCommitted(Program& p, QSpinBox* field, Callback callback)
{
    OnEntered(p, field, callback, ControlEvent::Commit);
    QObject::connect(field, &QSpinBox::editingFinished, field,
                     [&p, callback] { callback(p, ControlEvent::Commit); });
}

// An item picked by the user.
void OnPicked(Program& p, QComboBox* ring, Callback callback)
{
    QObject::connect(ring, &QComboBox::activated, ring, [&p, callback] { Act(p, callback, ControlEvent::Commit); });
}

// Escape stops a running live mode from PANEL, as Stop does (in the windows
// beside it, Escape closes them).
void StopOnEscape(Program& p, QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setObjectName(QStringLiteral("SHORTCUTStop"));
    shortcut->setWhatsThis(QObject::tr("Stops run or video mode, as Stop does"));
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [&p] { Act(p, InContext<LiveOf, CC_BTNStop>, ControlEvent::LeftClick); });
}

}  // namespace

void ConnectPanelCallbacks(Program& p)
{
    auto& m = p.main();
    p.panel->onClose = [&p] { CC_PANEL(p, ControlEvent::Close); };
    p.popup->onClose = [&p] { CC_POPUP(p, ControlEvent::Close); };

    OnToggled(p, m.TOGGBTN_ParaII, CC_TOGGBTN_ParaII, ControlEvent::Commit);
    OnPicked(p, m.DROPHardwareMode, CC_DROPHardwareMode);
    OnPicked(p, m.DropDCom, CC_DropDCom);

    OnClickedLine(p, m.BTNGet, CC_BTNGet);
    OnPressedLine(p, m.BTNSend, CC_BTNSend);
    OnTargetChosen(p, p.panel->targetGroup);

    OnEntered(p, m.NUMVideoThreshold, InContext<DisplayOf, CC_NUMVideoThreshold>, ControlEvent::ValueChanged);

    OnClickedLine(p, m.BTNRun, InContext<LiveOf, CC_BTNRun>);
    OnClickedLine(p, m.BTNVideo, InContext<LiveOf, CC_BTNVideo>);
    OnPressed(p, m.BTNStop, InContext<LiveOf, CC_BTNStop>);
    OnToggled(p, m.BTNFreeze, InContext<DisplayOf, CC_BTNFreeze>, ControlEvent::ValueChanged);
    OnCommitted(p, m.NEDITEdgeLeft, InContext<DisplayOf, CC_NEDITEdgeLeft>);
    OnCommitted(p, m.NEDITEdgeRight, InContext<DisplayOf, CC_NEDITEdgeRight>);
    OnEntered(p, m.NEDITTolerance, InContext<DisplayOf, CC_NEDITTolerance>, ControlEvent::ValueChanged);

    auto& u = p.pop();
    OnClickedLine(p, u.ActivateCalibration, InContext<CalibrationOf, CC_ActivateCalibration>);
    OnClickedLine(p, u.DiscardCalibration, InContext<CalibrationOf, CC_DiscardCalibration>);
    OnToggled(p, u.CheckStep1, InContext<CalibrationOf, CC_CheckStep1>, ControlEvent::ValueChanged);
    OnToggled(p, u.CheckStep2, InContext<CalibrationOf, CC_CheckStep2>, ControlEvent::ValueChanged);
    OnClicked(p, u.ButtonAcceptObject1, InContext<CalibrationOf, CC_ButtonAcceptObject1>, ControlEvent::Commit);
    OnClicked(p, u.ButtonAcceptObject2, InContext<CalibrationOf, CC_ButtonAcceptObject2>, ControlEvent::Commit);
    OnClicked(p, u.ButtonDoFit, InContext<CalibrationOf, CC_ButtonDoFit>, ControlEvent::Commit);
    OnClickedLine(p, u.ButtonSaveCalValues, InContext<CalibrationOf, CC_ButtonSaveCalValues>);
    OnClickedLine(p, m.ButtonTeach, InContext<TeachOf, CC_ButtonTeach>);
    OnClickedLine(p, m.ButtonReset, InContext<TeachOf, CC_ButtonReset>);

    StopOnEscape(p, p.panel.get());
}

}  // namespace tarnov
