// SPDX-License-Identifier: GPL-3.0-or-later
// The strip chart STRIPRaw: the last 100 measurements as five traces.
#pragma once

namespace tarnov {

namespace platform {
class StripChart;
}

struct DisplayContext;

// The traces' colours and the legend that names them.
void LabelStripChart(platform::StripChart& chart);

// Adds the last measurement to the history and, unless the graphs are
// frozen, redraws the chart, over the full range or, with SWITCHZoom on,
// around the target.
void PlotRAWGraphX8(DisplayContext& d);

// The full range's axis before any measurement: 0..ccdvirtpixel as the
// sensor description stands.
void ShowStripAxes(DisplayContext& d);

// Draws the history as it stands, frozen or not.
void DrawStripChart(DisplayContext& d);

}  // namespace tarnov
