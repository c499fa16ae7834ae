// SPDX-License-Identifier: GPL-3.0-or-later
// The start every sensor command shares with the GUI: the device opened as
// port 1 and the port set-up (link/sensor_set_up.h) as far as the command
// needs it, at least the line check (5) and the hardware description (10),
// so that the firmware number decides packet word 15 and the sensor type the
// slope multiplier.
#pragma once

#include <functional>
#include <string>

#include "link/link_state.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"
#include "model/sensor_type_table.h"

namespace tarnov::cli {

// What a command needs of the set-up beyond the hardware description, and
// what it makes of each outcome (link/sensor_set_up.h): the GET from RAM
// (true to go on), the firmware text.
struct SessionNeeds {
    std::function<bool(bool came)> parameterSet;
    std::function<void(int waiting)> firmware;
};

class SensorSession {
public:
    SensorSession() = default;
    ~SensorSession();  // closes the port
    SensorSession(const SensorSession&) = delete;
    SensorSession& operator=(const SensorSession&) = delete;

    // Opens device and sets it up as far as needs says; false once standard
    // error says why.
    bool Open(const std::string& device, const SessionNeeds& needs = {});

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
