// SPDX-License-Identifier: GPL-3.0-or-later
// The program's state: the two panels and the state of each subsystem. One
// Program exists while the tool runs; tests make their own.
#pragma once

#include <memory>
#include <string>

#include "app/panels.h"
#include "calibration/calibration_state.h"
#include "display/graph_freeze.h"
#include "files/export_measurement_log.h"
#include "link/link_state.h"
#include "model/measurement_sinks.h"
#include "model/measurement_values.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"
#include "model/strip_timeline.h"

namespace tarnov {

class LinkIndicator;
class LiveView;
class Publishing;

struct Program {
    Program();
    ~Program();

    // Take each measurement reply the live modes decode (the statistics
    // window and the publisher, while they exist). Before the panels, so that
    // it outlives the windows they own.
    MeasurementSinks measurementSinks;

    std::unique_ptr<MainPanel> panel;   // PANEL
    std::unique_ptr<PopupPanel> popup;  // POPUP

    ParameterSet params;
    LinkState link;
    SensorDescription sensor;
    bool sensorRead = false;  // its description, parameter set and firmware text, all from this port
    MeasurementValues measurement;
    CalibrationState calibration;
    VideoLine video;
    StripHistory arrayNORM{};  // never cleared: a new run continues the chart
    StripTimeline stripTimes;  // when each sample of arrayNORM was taken
    MeasurementLog measurementLog;  // fed by the live modes while the user records
    GraphFreeze graphFreeze;        // the user holds the live graphs still

    int target = RAM;   // storage target of GET and SEND
    int stop_flag = 1;  // 1 while no live mode runs, or one is asked to stop
    std::string proj_dir;   // the program's directory; where the file dialogs open
    std::string file_name;  // the file last chosen in a file dialog

    std::string szSoftName;     // title line of the header
    std::string szSoftVersion;  // version line of the header

    std::unique_ptr<LinkIndicator> linkIndicator;  // the lamp LEDLink; none before start-up
    std::unique_ptr<Publishing> publishing;        // to an MQTT broker, with its lamp; none before start-up
    std::unique_ptr<LiveView> liveView;            // what run and video mode show on the panels

    Ui::MainPanel& main() { return panel->ui; }
    Ui::PopupPanel& pop() { return popup->ui; }
};

}  // namespace tarnov
