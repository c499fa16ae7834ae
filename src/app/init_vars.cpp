// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/init_vars.h"

#include "app/contexts.h"
#include "app/panel_mapping.h"
#include "app/program.h"
#include "branding/branding.h"
#include "display/bar_graph.h"

namespace tarnov {

// Puts the parameters, the sensor description and the link fields at their start values, then
// reads the panels into p.params. GetPanelValues has to run before the start marks and the video
// thresholds, which are both taken from p.params.
void InitVars(Program& p)
{
    p.params = ParameterSet{};
    p.sensor = SensorDescription{};
    p.link.sync = 0x55;
    p.link.order = 1;
    p.link.rx_flag = 0;
    p.target = RAM;
    p.stop_flag = 1;

    SetStatus(p.link, "InitVars");

    p.szSoftVersion = "Version " TARNOV_VERSION;
    p.szSoftName = "TARNOV-Derar";
    ShowLogo(HeaderOf(p), 2);

    GetPanelValues(p);

    DrawStartMarks(*p.main().GRAPHBar, p.params);
    p.sensor.xArray = SensorDescription::EvenlySpaced(4);
    p.video.thdArray.fill(p.params.vThd);
}

}  // namespace tarnov
