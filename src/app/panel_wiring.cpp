// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_wiring.h"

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

namespace tarnov {
namespace {

using Callback = int (*)(Program&, ControlEvent);

// The user's click (mouse or keyboard) completes a button: commit.
void OnClicked(Program& p, QAbstractButton* button, Callback callback, ControlEvent event)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [&p, callback, event] { callback(p, event); });
}

// The mouse (or Space) going down on a button: left click.
void OnPressed(Program& p, QAbstractButton* button, Callback callback)
{
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [&p, callback] { callback(p, ControlEvent::LeftClick); });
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
    QObject::connect(ring, &QComboBox::activated, ring, [&p, callback] { callback(p, ControlEvent::Commit); });
}

}  // namespace

void ConnectPanelCallbacks(Program& p)
{
    auto& m = p.main();
    p.panel->onClose = [&p] { CC_PANEL(p, ControlEvent::Close); };
    p.popup->onClose = [&p] { CC_POPUP(p, ControlEvent::Close); };

    OnClicked(p, m.TOGGBTN_ParaII, CC_TOGGBTN_ParaII, ControlEvent::Commit);
    OnPicked(p, m.DROPHardwareMode, CC_DROPHardwareMode);
    OnPicked(p, m.DropDCom, CC_DropDCom);

    OnClicked(p, m.BTNGet, CC_BTNGet, ControlEvent::Commit);
    OnPressed(p, m.BTNSend, CC_BTNSend);
    OnClicked(p, m.RBTRam, CC_RBTRam, ControlEvent::ValueChanged);
    OnClicked(p, m.RBTEeprom, CC_RBTEeprom, ControlEvent::ValueChanged);
    OnClicked(p, m.RBTFile, CC_RBTFile, ControlEvent::ValueChanged);

    OnEntered(p, m.NUMVideoThreshold, CC_NUMVideoThreshold, ControlEvent::ValueChanged);

    OnClicked(p, m.BTNRun, CC_BTNRun, ControlEvent::Commit);
    OnClicked(p, m.BTNVideo, CC_BTNVideo, ControlEvent::Commit);
    OnPressed(p, m.BTNStop, CC_BTNStop);
    OnClicked(p, m.BTNFreeze, CC_BTNFreeze, ControlEvent::ValueChanged);
    OnCommitted(p, m.NEDITEdgeLeft, CC_NEDITEdgeLeft);
    OnCommitted(p, m.NEDITEdgeRight, CC_NEDITEdgeRight);
    OnEntered(p, m.NEDITTolerance, CC_NEDITTolerance, ControlEvent::ValueChanged);

    auto& u = p.pop();
    OnClicked(p, u.ActivateCalibration, CC_ActivateCalibration, ControlEvent::Commit);
    OnClicked(p, u.DiscardCalibration, CC_DiscardCalibration, ControlEvent::Commit);
    OnClicked(p, u.CheckStep1, CC_CheckStep1, ControlEvent::ValueChanged);
    OnClicked(p, u.CheckStep2, CC_CheckStep2, ControlEvent::ValueChanged);
    OnClicked(p, u.ButtonAcceptObject1, CC_ButtonAcceptObject1, ControlEvent::Commit);
    OnClicked(p, u.ButtonAcceptObject2, CC_ButtonAcceptObject2, ControlEvent::Commit);
    OnClicked(p, u.ButtonDoFit, CC_ButtonDoFit, ControlEvent::Commit);
    OnClicked(p, u.ButtonSaveCalValues, CC_ButtonSaveCalValues, ControlEvent::Commit);
    OnClicked(p, m.ButtonTeach, CC_ButtonTeach, ControlEvent::Commit);
    OnClicked(p, m.ButtonReset, CC_ButtonReset, ControlEvent::Commit);
}

}  // namespace tarnov
