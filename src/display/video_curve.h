// SPDX-License-Identifier: GPL-3.0-or-later
// The video graph GRAPHVideo: the CCD video line (red) and the threshold
// line (dark green).
#pragma once

#include "model/control_event.h"
#include "model/measurement_values.h"

namespace tarnov {

struct DisplayContext;

// Y axis 0..YMAXADC (0..1024 for sensors that report no ADC range), then
// the samples and the threshold line against positions.
void PlotVIDEOCurve(DisplayContext& d, const VideoSamples& samples, const SamplePositions& positions);

// The axes before any video line came: pixels 1..ccdvirtpixel and the
// signal's range, as the sensor description stands (its start values
// until a sensor has described itself).
void ShowVideoAxes(DisplayContext& d);

// The threshold field redraws the threshold line at once (value changed).
int CC_NUMVideoThreshold(DisplayContext& d, ControlEvent event);

}  // namespace tarnov
