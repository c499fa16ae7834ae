// SPDX-License-Identifier: GPL-3.0-or-later
// What a live context is made of, save its view: a simulated sensor on
// port 1, the link opened to it, and the model objects a live mode fills.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/live_context.h"
#include "files/export_measurement_log.h"
#include "link/port_open.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {

struct LiveParts {
    // Opens the link; a test fails at once when it cannot.
    void Open()
    {
        UsePorts({sensor.device()});
        ASSERT_EQ(OpenLinkPort(link, 1), 0);
        link.statusSink = [this](const std::string& text) { shown.push_back(text); };
    }

    void Close()
    {
        link.line.Close();
        platform::SetPortDirectory({});
    }

    LiveContext ContextWith(LiveView& view)
    {
        return {link, params, description, measurement, video, log, sinks, stopFlag, view};
    }

    SimulatedSensor sensor;
    LinkState link;
    ParameterSet params;
    SensorDescription description;
    MeasurementValues measurement;
    VideoLine video;
    MeasurementLog log;
    MeasurementSinks sinks;
    int stopFlag = 1;
    std::vector<std::string> shown;  // on the status line
};

}  // namespace tarnov::testing
