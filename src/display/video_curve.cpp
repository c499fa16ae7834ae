// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/video_curve.h"

#include "app/program.h"
#include "display/colours.h"

namespace tarnov {
namespace {

// Most sensor types report no ADC range; the graph then keeps a 10-bit scale.
constexpr double kDefaultVideoTop = 1024.0;

double VideoTop(const SensorDescription& sensor)
{
    return sensor.YMAXADC != 0 ? sensor.YMAXADC : kDefaultVideoTop;
}

}  // namespace

void PlotVIDEOCurve(Program& p, const VideoSamples& samples, const SamplePositions& positions)
{
    auto& graph = *p.main().GRAPHVideo;
    graph.SetAxisScalingMode(platform::GraphAxis::LeftY, 0.0, VideoTop(p.sensor));
    graph.DeleteGraphPlot(false);  // queued like every redraw: no flash of an empty graph
    graph.PlotXY(positions, samples, colours::kRed);
    graph.PlotXY(positions, p.video.thdArray, colours::kDarkGreen);
}

void ShowVideoAxes(Program& p)
{
    auto& graph = *p.main().GRAPHVideo;
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1.0, p.sensor.ccdvirtpixel);
    graph.SetAxisScalingMode(platform::GraphAxis::LeftY, 0.0, VideoTop(p.sensor));
}

int CC_NUMVideoThreshold(Program& p, ControlEvent event)
{
    if (event != ControlEvent::ValueChanged)
        return 0;
    p.video.thdArray.fill(p.main().NUMVideoThreshold->word());
    PlotVIDEOCurve(p, p.video.adcbuf, p.sensor.xArray);
    return 0;
}

}  // namespace tarnov
