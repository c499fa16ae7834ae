// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parameter_transfer.h"

#include "app/file_transfer.h"
#include "app/panel_mapping.h"
#include "app/program.h"
#include "link/exchanges.h"
#include "platform/ui/control_state.h"

namespace tarnov {
namespace {

// The three buttons are one exclusive group: the chosen one stays chosen
// until another is, so there is always exactly one target.
int OnTargetButton(Program& p, ControlEvent event, QRadioButton* button, int value)
{
    // The button being unchecked is passed over, so p.target takes its value from the newly
    // checked one.
    if (event == ControlEvent::ValueChanged && button->isChecked())
        p.target = value;
    return 0;
}

}  // namespace

void PushGET(Program& p, int target)
{
    // For DATFILE the && stops before the request and came is false: ShowGetOutcome then shows
    // p.params as they stand and does not overwrite them from pp.
    const bool came =
        target != DATFILE && RequestParameterSet(p.link, target, CopyVarsToPP(p.params, p.sensor.softversion));
    ShowGetOutcome(p, came);
}

void ShowGetOutcome(Program& p, bool came)
{
    if (came)
        CopyPPtoVars(p.link.pp, p.params);
    SetPanelValues(p);
    ShowStatus(p.link);
}

int CC_BTNGet(Program& p, ControlEvent event)
{
    if (event != ControlEvent::Commit)
        return 0;
    if (p.target == DATFILE)
        ReadParaFromFile(p, [&p] { PushGET(p, DATFILE); });
    else
        PushGET(p, p.target);
    return 0;
}

int CC_BTNSend(Program& p, ControlEvent event)
{
    // Wired to the button's press, while GET completes on its click (Commit).
    if (event != ControlEvent::LeftClick)
        return 0;
    ShowStatus(p.link, "Transmit...");
    if (p.target == DATFILE) {
        SaveParaFilePopup(p, [&p] { SendParaToFile(p); });
        return 0;
    }
    // Must run before CopyVarsToPP, which builds the set to send from p.params.
    GetPanelValues(p);
    SendParameterSet(p.link, p.target, CopyVarsToPP(p.params, p.sensor.softversion));
    return 0;
}

int CC_RBTRam(Program& p, ControlEvent event)
{
    return OnTargetButton(p, event, p.main().RBTRam, RAM);
}

int CC_RBTEeprom(Program& p, ControlEvent event)
{
    return OnTargetButton(p, event, p.main().RBTEeprom, EEPROM);
}

int CC_RBTFile(Program& p, ControlEvent event)
{
    return OnTargetButton(p, event, p.main().RBTFile, DATFILE);
}

void SelectRamTarget(Program& p)
{
    // A quiet write does not run CC_RBTRam, so p.target has to be set by hand on the next line;
    // without it the button would show RAM while GET and SEND kept the old target.
    platform::SetCheckedQuietly(*p.main().RBTRam, true);  // the group clears the others
    p.target = RAM;
}

}  // namespace tarnov
