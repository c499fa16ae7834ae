// SPDX-License-Identifier: GPL-3.0-or-later
// What run mode and video mode work on: the line, the model objects a
// measurement fills, its takers, the stop request, and a view that shows
// them; the app implements the view over the panels.
#pragma once

#include "link/link_state.h"
#include "model/measurement_sinks.h"
#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"

namespace tarnov {

class MeasurementLog;

enum class LiveMode { Run, Video };

class LiveView {
public:
    virtual ~LiveView() = default;

    // The live mode starts: its graph shown and the other hidden, Run and
    // Video dimmed, RAM the storage target.
    virtual void Enter(LiveMode mode) = 0;
    // It has ended: Run, Video and the live display group enabled, the graphs
    // described anew.
    virtual void Leave() = 0;
    // Stop was pressed: Run and Video may be pressed again at once.
    virtual void AllowStart() = 0;
    // Run mode's measurement: the readouts, the bar graph and the strip chart.
    virtual void ShowMeasurement() = 0;
    // Video mode's cycle: the readouts, the bar graph and the video line.
    virtual void ShowVideoCycle() = 0;
};

struct LiveContext {
    LinkState& link;
    ParameterSet& params;
    const SensorDescription& sensor;
    MeasurementValues& measurement;
    VideoLine& video;
    MeasurementLog& log;      // fed while the user records
    MeasurementSinks& sinks;  // the statistics, the publisher
    int& stopFlag;            // stop_flag: 1 while no live mode runs, or one is asked to stop
    LiveView& view;
};

}  // namespace tarnov
