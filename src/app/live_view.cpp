// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/live_view.h"

#include "app/contexts.h"
#include "app/parameter_transfer.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/graph_descriptions.h"
#include "display/raw_strip_chart.h"
#include "display/video_curve.h"
#include "platform/ui/repaint_pacer.h"

namespace tarnov {

// Puts a live mode on the two panels. Enter picks the graph that suits the mode and dims both
// start buttons, the two Show methods draw what the program holds at that moment, and Leave lights
// the buttons again and tells descriptions_ that the mode stopped. Each drawing builds a fresh
// DisplayContext from p_, as the callback handed to descriptions_ does, so no view of the data is
// kept between calls.
PanelsLiveView::PanelsLiveView(Program& p)
    : p_(p), descriptions_([this] {
          DisplayContext display = DisplayOf(p_);
          DescribeGraphs(display);
      })
{
}

void PanelsLiveView::Enter(LiveMode mode)
{
    auto& m = p_.main();
    m.GRAPHVideo->setVisible(mode == LiveMode::Video);
    m.STRIPRaw->setVisible(mode == LiveMode::Run);
    if (mode == LiveMode::Video)
        m.GRAPHVideo->SetAxisScalingMode(platform::GraphAxis::X, 1, p_.sensor.ccdvirtpixel);
    // Every reply changes readouts and graphs; the screen shows them once a frame.
    platform::PaceRepaints(p_.panel.get());
    platform::PaceRepaints(p_.popup.get());
    m.BTNVideo->setEnabled(false);
    m.BTNRun->setEnabled(false);
    SelectRamTarget(p_);
}

void PanelsLiveView::Leave()
{
    auto& m = p_.main();
    m.BTNVideo->setEnabled(true);
    m.BTNRun->setEnabled(true);
    // Enter does not dim this button; Leave enables it whatever state the mode left it in.
    m.BTNGroup3->setEnabled(true);
    descriptions_.Stopped();
}

void PanelsLiveView::AllowStart()
{
    p_.main().BTNRun->setEnabled(true);
    p_.main().BTNVideo->setEnabled(true);
}

void PanelsLiveView::ShowMeasurement()
{
    DisplayContext display = DisplayOf(p_);
    PlotVIDEOBarGraph(display);
    PlotRAWGraphX8(display);
    descriptions_.Measured();
}

void PanelsLiveView::ShowVideoCycle()
{
    DisplayContext display = DisplayOf(p_);
    PlotVIDEOBarGraph(display);
    // A freeze holds back only the curve: the bar graph above and the description below still
    // follow each cycle.
    if (!p_.graphFreeze.HoldsBack(LiveGraph::VideoCurve))
        PlotVIDEOCurve(display, p_.video.adcbuf, p_.sensor.xArray8);
    descriptions_.Measured();
}

}  // namespace tarnov
