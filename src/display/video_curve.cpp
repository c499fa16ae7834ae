// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/video_curve.h"

#include "display/colours.h"
#include "display/display_context.h"
#include "platform/graph/cursor_graph.h"
#include "platform/ui/word_field.h"

namespace tarnov {
namespace {

// Most sensor types report no ADC range; the graph then keeps a 10-bit scale.
constexpr double kDefaultVideoTop = 1024.0;

double VideoTop(const SensorDescription& sensor)
{
    return sensor.YMAXADC != 0 ? sensor.YMAXADC : kDefaultVideoTop;
}

}  // namespace

void PlotVIDEOCurve(DisplayContext& d, const VideoSamples& samples, const SamplePositions& positions)
{
    auto& graph = d.videoGraph;
    graph.SetAxisScalingMode(platform::GraphAxis::LeftY, 0.0, VideoTop(d.sensor));
    graph.DeleteGraphPlot(false);  // queued like every redraw: no flash of an empty graph
    graph.PlotXY(positions, samples, colours::kRed);
    graph.PlotXY(positions, d.video.thdArray, colours::kDarkGreen);
}

void ShowVideoAxes(DisplayContext& d)
{
    auto& graph = d.videoGraph;
    graph.SetAxisScalingMode(platform::GraphAxis::X, 1.0, d.sensor.ccdvirtpixel);
    graph.SetAxisScalingMode(platform::GraphAxis::LeftY, 0.0, VideoTop(d.sensor));
}

int CC_NUMVideoThreshold(DisplayContext& d, ControlEvent event)
{
    if (event != ControlEvent::ValueChanged)
        return 0;
    d.video.thdArray.fill(d.editors.videoThreshold.word());
    PlotVIDEOCurve(d, d.video.adcbuf, d.sensor.xArray);
    return 0;
}

}  // namespace tarnov
