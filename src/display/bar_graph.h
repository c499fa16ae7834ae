// SPDX-License-Identifier: GPL-3.0-or-later
// The bar graph GRAPHBar: a horizontal picture of the CCD line with the
// tolerance band (green), the line outside the edges (red) and three cursors:
// 1 the measured position, 2 and 3 the evaluation window.
#pragma once

#include <cstdint>

#include "model/parameter_set.h"
#include "platform/graph/cursor_graph.h"

namespace tarnov {

struct DisplayContext;

// Shows the last measurement: the readouts of PANEL, the live values of the
// calibration steps on POPUP, and the bar graph unless the graphs are frozen.
void PlotVIDEOBarGraph(DisplayContext& d);

// The bar graph of the last measurement, frozen or not.
void DrawLiveBarGraph(DisplayContext& d);

// The marks of the start values: cursors at tVal, eBeg and eEnd, and the band.
void DrawStartMarks(platform::CursorGraph& graph, const ParameterSet& vars);

// The x axis before any sensor answered: 1..ccdvirtpixel of the start
// values, as a parameter set shown would have it.
void ShowBarAxes(DisplayContext& d);

// The static marks after a parameter set was shown: x axis 1..ccdvirtpixel,
// window cursors, the grey line and the band.
void DrawParameterMarks(platform::CursorGraph& graph, const ParameterSet& vars,
                        std::uint16_t ccdvirtpixel);

}  // namespace tarnov
