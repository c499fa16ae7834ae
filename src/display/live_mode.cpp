// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/live_mode.h"

#include "app/program.h"
#include "display/graph_descriptions.h"
#include "platform/ui/repaint_pacer.h"

namespace tarnov {

void EnterLiveMode(Program& p)
{
    // Every reply changes readouts and graphs; the screen shows them once a frame.
    platform::PaceRepaints(p.panel.get());
    platform::PaceRepaints(p.popup.get());
    p.main().BTNVideo->setEnabled(false);
    p.main().BTNRun->setEnabled(false);
}

void TakeMeasurementReply(Program& p)
{
    CopyMeasurement(p.link.pp, p.measurement, p.params);
    p.measurementLog.Record(p.measurement);
    p.measurementSinks.Give(p.measurement);
}

void LeaveLiveMode(Program& p)
{
    p.main().BTNVideo->setEnabled(true);
    p.main().BTNRun->setEnabled(true);
    p.main().BTNGroup3->setEnabled(true);
    DescribeGraphs(p);
}

}  // namespace tarnov
