// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/teach_reset.h"

#include "app/parameter_transfer.h"
#include "app/program.h"
#include "link/sensor_commands.h"

namespace tarnov {

int CC_ButtonTeach(Program& p, ControlEvent event)
{
    if (event == ControlEvent::Commit && RequestTeach(p.link))
        PushGET(p, RAM);  // shows what the sensor holds now
    return 0;
}

int CC_ButtonReset(Program& p, ControlEvent event)
{
    if (event == ControlEvent::Commit)
        RequestAnalogReset(p.link);
    return 0;
}

}  // namespace tarnov
