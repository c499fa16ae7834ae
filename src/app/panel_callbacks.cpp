// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_callbacks.h"

#include <QCoreApplication>

#include "app/panel_mapping.h"
#include "app/port_setup.h"
#include "app/program.h"
#include "platform/ui/control_state.h"
#include "platform/ui/ring.h"

namespace tarnov {

// Answers the events that concern the panels as a whole. Each callback acts only on the events it
// is for and returns 0 in either case. Closing the panel and picking a port both set stop_flag and
// close the line before they go on, and the new port's set-up is then submitted to that line.
// POPUP and TOGGBTN_ParaII are kept in step from both sides.
void InitGUI(Program& p)
{
    ApplyHardwareModeRule(p);
    p.measurement.tol = p.params.tTol;
}

int CC_PANEL(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Close)
        return 0;
    p.stop_flag = 1;
    p.link.line.Close();
    QCoreApplication::quit();
    return 0;
}

int CC_POPUP(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Close)
        return 0;
    p.popup->hide();
    // Without this the button would stay checked over a hidden popup, and the next click would
    // only uncheck it and show nothing.
    platform::SetCheckedQuietly(*p.main().TOGGBTN_ParaII, false);
    return 0;
}

int CC_TOGGBTN_ParaII(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    if (p.main().TOGGBTN_ParaII->isChecked()) {
        p.popup->show();
        p.popup->raise();
    } else {
        p.popup->hide();
    }
    return 0;
}

int CC_DROPHardwareMode(Program& p, ControlEvent event)
{
    if (event == ControlEvent::Commit)
        ApplyHardwareModeRule(p);
    return 0;
}

int CC_DropDCom(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit && event != ControlEvent::ValueChanged)
        return 0;
    p.stop_flag = 1;
    // What runs on the old port is called off and says no more; the set-up
    // runs once it has returned.
    p.link.line.Close();
    // Read now and captured by value, so the submitted set-up opens the port picked by this event
    // even if the ring has moved on by then.
    const int port = platform::GetRingValue(p.main().DropDCom);
    p.link.line.Submit([&p, port] {
        ShowStatus(p.link, "Init COM-Port ...");
        InitRS232(p, port);
    });
    return 0;
}

}  // namespace tarnov
