// SPDX-License-Identifier: GPL-3.0-or-later
// The start every sensor command shares with the GUI's port set-up: the
// device opened as port 1, the line checked (command 5) and the hardware
// description read (command 10), so that the firmware number decides packet
// word 15 and the sensor type the slope multiplier.
#pragma once

#include <string>

#include "model/parameter_set.h"
#include "model/sensor_description.h"
#include "model/sensor_type_table.h"
#include "link/link_state.h"

namespace tarnov::cli {

class SensorSession {
public:
    SensorSession() = default;
    ~SensorSession();  // closes the port
    SensorSession(const SensorSession&) = delete;
    SensorSession& operator=(const SensorSession&) = delete;

    // Opens device and identifies the sensor; false once standard error says why.
    bool Open(const std::string& device);

    // The pause the port set-up makes before each of its exchanges.
    static void Pause();

    // The parameter set's start values as a packet for this sensor, which
    // requests carry where the GUI would send its panels' set.
    Packet StartValues() const;

    // Says what the link reported last (szStatus), then `then` if given, on
    // standard error; returns kSensorFailed.
    int LinkFailure(const std::string& then = {}) const;

    LinkState link;
    SensorDescription sensor;
    SensorTypeProfile profile;  // the sensor type's row
};

}  // namespace tarnov::cli
