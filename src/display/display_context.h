// SPDX-License-Identifier: GPL-3.0-or-later
// What the live display draws from and on: the model objects of the
// measurement and the video line, and the graphs, readouts and editors of
// the panels. The app makes it from its parts; nothing here sees Program.
#pragma once

#include "display/graph_freeze.h"
#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"
#include "model/strip_timeline.h"

class QAbstractButton;

namespace tarnov {

namespace platform {
class BinarySwitch;
class CursorGraph;
class NumericReadout;
class StripChart;
class WordField;
}  // namespace platform

// The readouts of one measurement on PANEL, and on POPUP those of the two
// calibration objects, which follow the live value while their step is chosen.
struct MeasurementReadouts {
    platform::NumericReadout& umValue;   // NUMUmValueReadout, its background the band
    platform::NumericReadout& ledge;     // NUMLedgeReadout
    platform::NumericReadout& redge;     // NUMRedgeReadout
    platform::NumericReadout& mvalue;    // NUMMvalueReadout
    platform::NumericReadout& mvalue2;   // NUMMvalueReadout2
    platform::NumericReadout& tol;       // NUMTolReadout
    platform::NumericReadout& anaMax;    // NUMAnaMaxReadout
    platform::NumericReadout& anaMin;    // NUMAnaMinReadout
    platform::NumericReadout& object1;   // NUMObject1Readout
    platform::NumericReadout& object2;   // NUMObject2Readout
    const QAbstractButton& step1;        // CheckStep1
    const QAbstractButton& step2;        // CheckStep2
};

// The editors of PANEL that draw on the graphs at once.
struct DisplayEditors {
    platform::WordField& edgeLeft;        // NEDITEdgeLeft
    platform::WordField& edgeRight;       // NEDITEdgeRight
    platform::WordField& tolerance;       // NEDITTolerance
    platform::WordField& videoThreshold;  // NUMVideoThreshold
    QAbstractButton& freeze;              // BTNFreeze
};

struct DisplayContext {
    ParameterSet& params;
    const SensorDescription& sensor;
    const MeasurementValues& measurement;
    VideoLine& video;
    StripHistory& arrayNORM;  // never cleared: a new run continues the chart
    StripTimeline& stripTimes;
    GraphFreeze& freeze;
    platform::CursorGraph& bar;          // GRAPHBar
    platform::StripChart& strip;         // STRIPRaw
    platform::CursorGraph& videoGraph;   // GRAPHVideo
    platform::BinarySwitch& stripRange;  // SWITCHZoom: full range, or around the target
    MeasurementReadouts readouts;
    DisplayEditors editors;
};

}  // namespace tarnov
