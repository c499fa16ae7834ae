// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/teach_reset.h"

#include "calibration/calibration_context.h"
#include "link/sensor_commands.h"

namespace tarnov {

int CC_ButtonTeach(TeachContext& c, ControlEvent event)
{
    if (event == ControlEvent::Commit && RequestTeach(c.link))
        c.readBack();  // shows what the sensor holds now
    return 0;
}

int CC_ButtonReset(TeachContext& c, ControlEvent event)
{
    if (event == ControlEvent::Commit)
        RequestAnalogReset(c.link);
    return 0;
}

}  // namespace tarnov
